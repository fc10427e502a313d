#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Hoop: start, one throw from 314 600 that drops clean into the hoop's first place (+3 points, +3 s),
# then the 30 s clock runs out (about 41.6 s into the run); decline the extra time and quit.
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n10 pointer_down 314 600\n10.1 pointer_up 314 600\n'; spray 44 52; } > "$dir/hoop.txt"
"$exe" --seconds 56 --data-dir "$dir/hoop" --seed 3 --debug-keys --minigame Hoop --script "$dir/hoop.txt" --summary-json "$dir/hoop.json" > /dev/null 2>&1
check_visit Hoop "$dir/hoop" "$dir/hoop.json" BallerHighScore 1
[ "$best" = 3 ] || fail "the clean throw should have scored 3, stored $best"
grep -q '^I Clean$' "$dir/hoop/gorvenna.log" || fail "no clean basket logged"
