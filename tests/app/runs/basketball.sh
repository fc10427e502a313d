#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# taps X Y FROM EVERY COUNT: COUNT taps of 0.1 s at one point.
# The basketball arcade: start, then the same upward swipe (300 -> 1175, judged within 0.1 s) every 3 s
# through level 1, so the run ends short of the 30-point goal; then repeated taps where only the offer's
# no-thanks and then the start panel's quit sit, then the quit panel's no-thanks. The wallet grows by
# 5 x the run's score (the visit's only run, so its high score).
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n'
  for t in 10 13 16 19 22 25 28 31 34 37 40; do printf '%s pointer_down 540 300\n%s.05 pointer_move 540 1175\n%s.1 pointer_up 540 1175\n' $t $t $t; done
  taps 540 610 47 0.5 10; taps 540 540 53 0.5 6; } > "$dir/basketball.txt"
"$exe" --seconds 60 --data-dir "$dir/b" --seed 3 --debug-keys --minigame Basketball --script "$dir/basketball.txt" --summary-json "$dir/b.json" > /dev/null 2>&1
[ "$(value "$dir/b.json" minigames.active)" = "" ] || fail "the basketball scene is still loaded after the visit"
[ "$(value "$dir/b.json" floors.loaded)" = 1 ] || fail "the floor did not come back after the basketball visit"
best="$(sqlite3 "$dir/b/preferences.sqlite" "select ival from prefs where key='BasketballHighScore'")"
[ -n "$best" ] && [ "$best" -gt 0 ] && [ "$best" -lt 30 ] || fail "basketball high score should be a level-1 score, got '$best'"
[ "$(value "$dir/b.json" game.cash)" = "$((best * 5))" ] || fail "the wallet should hold 5 x $best, got $(value "$dir/b.json" game.cash)"
[ "$(value "$dir/b.json" minigames.paid)" = "$((best * 5))" ] || fail "the basketball visit paid $(value "$dir/b.json" minigames.paid)"
