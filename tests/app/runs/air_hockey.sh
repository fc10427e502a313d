#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Air hockey: start, forward strokes at the puck and pull-backs from the side for the 60 s run, then decline,
# quit and decline. The strokes score, and the visit pays 15 per goal of the player.
awk 'BEGIN { print "8 pointer_down 540 810"; print "8.1 pointer_up 540 810";
  for (k = 0; k < 28; k++) { t = 9 + k * 2; dx = (k % 3 - 1) * 30;
    printf "%.2f pointer_down 540 450\n", t;
    for (j = 1; j <= 6; j++) printf "%.2f pointer_move %d %d\n", t + j * 0.05, 540 + j * dx, 450 + j * 100;
    printf "%.2f pointer_up %d 1050\n", t + 0.4, 540 + 6 * dx;
    printf "%.2f pointer_down 100 1000\n", t + 1.0;
    for (j = 1; j <= 5; j++) printf "%.2f pointer_move %d %d\n", t + 1.0 + j * 0.05, 100 + j * 40, 1000 - j * 110;
    printf "%.2f pointer_up 300 450\n", t + 1.35; }
  print "71.5 pointer_down 540 610"; print "71.6 pointer_up 540 610"; print "73 pointer_down 540 600";
  print "73.1 pointer_up 540 600"; print "75 pointer_down 540 540"; print "75.1 pointer_up 540 540" }' > "$dir/hockey-script.txt"
"$exe" --seconds 80 --data-dir "$dir/hockey" --seed 5 --debug-keys --minigame AirHockey --script "$dir/hockey-script.txt" --summary-json "$dir/hockey.json" > /dev/null 2>&1
[ "$(value "$dir/hockey.json" minigames.visits)" = 1 ] || fail "the air hockey visit did not open once"
[ "$(value "$dir/hockey.json" minigames.active)" = "" ] || fail "the air hockey scene is still loaded after the visit"
goals="$(sqlite3 "$dir/hockey/preferences.sqlite" "select ival from prefs where key='AIR_HOCKEY_HIGHSCORE'")"
[ "${goals:-0}" -ge 1 ] || fail "the strokes scored no air hockey goal"
[ "$(value "$dir/hockey.json" minigames.paid)" = "$((goals * 15))" ] || fail "the visit should pay 15 x $goals"
[ "$(value "$dir/hockey.json" game.cash)" = "$((goals * 15))" ] || fail "the wallet should hold 15 x $goals"
