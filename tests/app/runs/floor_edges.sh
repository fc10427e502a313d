#!/usr/bin/env bash
# The ground's edges hold: on each floor a joystick held 37 s in one of the four directions from the spawn
# point ends with the player still on the ground (y >= -0.5, inside the ground's bounds).
source "$(dirname "$0")/../headless_lib.sh" "$@"
# The ground's bounds (x from, x to, z from, z to) of floors 0, 1 and 2.
bounds=("-20.5 18 -30 15.5" "-21.5 23.5 -15 18" "-12 12 -13 17")
sticks=("0 1" "0 -1" "1 0" "-1 0")
for floor in 0 1 2; do
  # F switches floors (debug keys) at 3 s, once per floor up; the walk starts at 5 s.
  switch=""
  for ((k = 0; k < floor; k++)); do switch+="$((3 + k)) key_down F\n$((3 + k)).1 key_up F\n"; done
  for stick in "${sticks[@]}"; do
    run="$dir/f${floor}_${stick// /_}"
    printf "${switch}5 joystick $stick\n42 joystick 0 0\n" > "$run.txt"
    start_run "floor $floor, joystick $stick" --seconds 43 --data-dir "$run" --seed 3 --debug-keys --script "$run.txt" --summary-json "$run.json"
  done
done
wait_runs
for floor in 0 1 2; do
  for stick in "${sticks[@]}"; do
    run="$dir/f${floor}_${stick// /_}"
    [ "$(value "$run.json" floors.active)" = "$floor" ] || fail "floor $floor: the run ended on floor $(value "$run.json" floors.active)"
    pos="$(value "$run.json" player.position)"
    awk -v p="$pos" -v b="${bounds[$floor]}" 'BEGIN {
      split(p, q, ","); split(b, e, " ")
      exit !(q[2] >= -0.5 && q[1] >= e[1] && q[1] <= e[2] && q[3] >= e[3] && q[3] <= e[4]) }' ||
      fail "floor $floor, joystick $stick: the player ended at $pos, off the ground ${bounds[$floor]}"
    if grep -q 'Fell off the floor' "$run/gorvenna.log"; then fail "floor $floor, joystick $stick: the player fell past the edge"; fi
  done
done
