#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Whack-a-mole: start, tap the three holes while the first mole is up (one whack, two lids), tap them again
# later (a third lid ends the run), decline the continue, quit and decline the multiplier. 5 per mole.
printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n' > "$dir/wam-script.txt"
for t in 8.6:250 8.75:540 8.9:830 11:830 11.15:540 11.3:250; do
  printf '%s pointer_down %s 1100\n%s pointer_up %s 1100\n' "${t%%:*}" "${t##*:}" "$(awk -v t="${t%%:*}" 'BEGIN { print t + 0.05 }')" "${t##*:}" >> "$dir/wam-script.txt"
done
printf '13.5 pointer_down 540 610\n13.6 pointer_up 540 610\n15 pointer_down 540 600\n15.1 pointer_up 540 600\n17 pointer_down 540 540\n17.1 pointer_up 540 540\n' >> "$dir/wam-script.txt"
"$exe" --seconds 22 --data-dir "$dir/wam" --seed 3 --debug-keys --minigame WhackAMole --script "$dir/wam-script.txt" --summary-json "$dir/wam.json" > /dev/null 2>&1
[ "$(value "$dir/wam.json" minigames.visits)" = 1 ] || fail "the whack-a-mole visit did not open once"
[ "$(value "$dir/wam.json" floors.loaded)" = 1 ] || fail "the floor did not come back after whack-a-mole"
whacked="$(sqlite3 "$dir/wam/preferences.sqlite" "select ival from prefs where key='High Score'")"
[ "$whacked" = 1 ] || fail "one mole should have been whacked, the high score is '$whacked'"
[ "$(value "$dir/wam.json" game.cash)" = "$((whacked * 5))" ] || fail "the wallet should hold 5 x $whacked"
