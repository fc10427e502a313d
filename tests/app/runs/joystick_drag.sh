#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A drag on the joystick area steers the player too (screen y grows upward): 1.4 s forward.
printf '3 pointer_down 540 900\n3.1 pointer_move 540 1000\n3.2 pointer_move 540 1100\n4.5 pointer_up 540 1100\n' > "$dir/drag.txt"
"$exe" --seconds 6 --data-dir "$dir/p3" --seed 2 --script "$dir/drag.txt" --summary-json "$dir/p3.json" > /dev/null 2>&1
awk -v b="$(value "$dir/p3.json" player.position)" 'BEGIN { split(b, e, ","); exit !(e[3] > 4.5 && e[1] > -0.1 && e[1] < 0.1) }' ||
  fail "a joystick drag did not walk the player forward: $(value "$dir/p3.json" player.position)"
