#!/usr/bin/env bash
# After a visit the player stands beside the machine it opened, on the walkway side and clear of every
# machine's trigger (x -12 against triggers ending at -12.9), and no machine reopens under it. The start
# panel's quit (a tap at 540 575, repeated so the timing of its entry does not matter) ends each visit.
source "$(dirname "$0")/../headless_lib.sh" "$@"
awk 'BEGIN { for (t = 7; t <= 12; t += 0.5) printf "%.1f pointer_down 540 575\n%.1f pointer_up 540 575\n", t, t + 0.1 }' > "$dir/quit.txt"
for machine in "Moto 0.00" "Skeeball -7.20" "AirHockey -10.80"; do
  set -- $machine
  "$exe" --seconds 16 --data-dir "$dir/$1" --seed 3 --debug-keys --minigame "$1" --script "$dir/quit.txt" \
    --summary-json "$dir/$1.json" > /dev/null 2>&1
  [ "$(value "$dir/$1.json" minigames.visits)" = 1 ] || fail "$1: $(value "$dir/$1.json" minigames.visits) visits, expected one"
  [ "$(value "$dir/$1.json" minigames.active)" = "" ] || fail "$1: the game is still open"
  [ "$(value "$dir/$1.json" player.position)" = "-12.00,0.00,$2" ] ||
    fail "$1: the player stands at $(value "$dir/$1.json" player.position), not beside its machine at -12.00,0.00,$2"
done
