#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Glide: start, one tap wakes the bird, no more taps: it falls onto the ground; decline the revival, quit.
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n10 pointer_down 540 1300\n10.1 pointer_up 540 1300\n'; spray 13 21; } > "$dir/glide.txt"
"$exe" --seconds 25 --data-dir "$dir/glide" --seed 3 --debug-keys --minigame Glide --script "$dir/glide.txt" --summary-json "$dir/glide.json" > /dev/null 2>&1
check_visit Glide "$dir/glide" "$dir/glide.json" GlideHighScore 20
grep -q '^I False$' "$dir/glide/gorvenna.log" || fail "the glide crash was not logged"
