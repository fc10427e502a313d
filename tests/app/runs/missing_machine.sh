#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A machine whose scene is not in the build list is refused with an error line.
"$exe" --seconds 8 --data-dir "$dir/m2" --debug-keys --minigame Nowhere --summary-json "$dir/m2.json" > /dev/null 2>&1
grep -q "\[MINIGAMES\] Cannot open 'Nowhere'" "$dir/m2/gorvenna.log" || fail "an unknown mini-game was not refused"
[ "$(value "$dir/m2.json" floors.loaded)" = 1 ] || fail "a refused mini-game unloaded the floor"
