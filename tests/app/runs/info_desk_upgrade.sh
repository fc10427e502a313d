#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The info desk on floor 0: with 1000 saved, the player walks into the desk's upgrade area (-5, -2.8),
# stands until the player's popup opens, and presses the first slot's cash button (Speed, 20).
"$exe" --seconds 3 --data-dir "$dir/u" > /dev/null 2>&1
sqlite3 "$dir/u/preferences.sqlite" "update prefs set ival=1000 where key='money'"
printf '4.2 joystick -0.873 -0.489\n5.65 joystick 0 0\n7.5 pointer_down 840 1210\n7.6 pointer_up 840 1210\n' > "$dir/desk.txt"
"$exe" --seconds 9 --data-dir "$dir/u" --script "$dir/desk.txt" --summary-json "$dir/u.json" > /dev/null 2>&1
[ "$(pref "$dir/u" InfoDesk_Speed)" = 1 ] || fail "the info desk's first cash button did not raise InfoDesk_Speed to 1"
[ "$(pref "$dir/u" money)" = 980 ] || fail "the Speed upgrade should have cost 20 of 1000, money is $(pref "$dir/u" money)"
grep -q '"upgrades.bought": "1"' "$dir/u.json" || fail "one upgrade bought is not in the summary"
grep -q '"event":"Player_Speed_Bought".*"level":"1"' "$dir/u/analytics.jsonl" || fail "no Player_Speed_Bought event"
