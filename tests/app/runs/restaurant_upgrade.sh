#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The restaurant's upgrade area (6, 2.2): with 1000 saved, the player walks in, the venue's popup opens, and
# its first slot's cash button hires an employee for 120 scaled by the restaurant's price factor 1.5.
"$exe" --seconds 3 --data-dir "$dir/vu" > /dev/null 2>&1
sqlite3 "$dir/vu/preferences.sqlite" "update prefs set ival=1000 where key='money'"
printf '4.2 joystick 0.939 0.344\n5.8 joystick 0 0\n7.5 pointer_down 840 1260\n7.6 pointer_up 840 1260\n' > "$dir/venueup.txt"
"$exe" --seconds 11 --data-dir "$dir/vu" --script "$dir/venueup.txt" --summary-json "$dir/vu.json" > /dev/null 2>&1
[ "$(pref "$dir/vu" Restaurant_HireEmployee)" = 1 ] || fail "the restaurant's HireEmployee cash button did not raise Restaurant_HireEmployee to 1"
[ "$(pref "$dir/vu" money)" = 820 ] || fail "hiring should have cost 180 of 1000, money is $(pref "$dir/vu" money)"
[ "$(value "$dir/vu.json" workers.count)" = 1 ] || fail "the bought employee was not hired: workers.count $(value "$dir/vu.json" workers.count)"
grep -q 'Upgraded HireEmployee for Restaurant' "$dir/vu/gorvenna.log" || fail "no venue upgrade line in the log"
