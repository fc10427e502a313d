#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The prize wheel on floor 0: walk from spawn into its zone and stop there until it opens, spin, take the free claim; walk back into the
# zone from the stand point beside it, spin again, claim through an ad. Every money prize reaches the wallet; boosts start otherwise.
printf '4 joystick 0.498 -0.867\n6.4 joystick 0 0\n8 pointer_down 540 400\n8.1 pointer_up 540 400\n18 pointer_down 540 400\n18.1 pointer_up 540 400\n20 pointer_down 540 400\n20.1 pointer_up 540 400\n22 joystick 0 -1\n22.7 joystick 0 0\n25 pointer_down 540 400\n25.1 pointer_up 540 400\n37 pointer_down 540 400\n37.1 pointer_up 540 400\n39 pointer_down 540 400\n39.1 pointer_up 540 400\n' > "$dir/wheel.txt"
"$exe" --seconds 48 --data-dir "$dir/lw" --seed 5 --script "$dir/wheel.txt" --summary-json "$dir/lw.json" > /dev/null 2>&1
[ "$(sqlite3 "$dir/lw/preferences.sqlite" "select ival from prefs where key='Lottery_free_claimed'")" = 1 ] || fail "the free wheel claim was not recorded"
[ "$(value "$dir/lw.json" wheel.claims)" = 2 ] || fail "the wheel should have granted two prizes, got $(value "$dir/lw.json" wheel.claims)"
[ "$(value "$dir/lw.json" wheel.state)" = Closed ] || fail "the wheel did not close after its second claim"
[ "$(grep -c 'Rewarded: wheel_of_fortune_rewarded' "$dir/lw/gorvenna.log")" = 1 ] || fail "the second wheel claim did not ask for one ad"
prizes="$(awk '$2 == "MONEY" { s += $3 } END { print s + 0 }' "$dir/lw/gorvenna.log")"
[ "$(value "$dir/lw.json" game.cash)" = "$prizes" ] || fail "the wallet should hold the wheel's money prizes ($prizes)"
