#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A site that appears under the player waits for a new entry: standing on floor 0's market corridor with
# 1,000 cash builds the market (60), whose third register site (250) appears where the player stands; it
# takes nothing until the player steps off and on again. The walk: spawn (0, 0) to the corridor's far side
# (-8, -14.3), through the open ground west of the info desk.
"$exe" --seconds 1 --data-dir "$dir/d" > /dev/null 2>&1
sqlite3 "$dir/d/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 1000)"
printf '2 joystick -0.49 -0.87\n6.2 joystick 0 0\n' > "$dir/stand.txt"
"$exe" --seconds 30 --data-dir "$dir/d" --script "$dir/stand.txt" --summary-json "$dir/stand.json" > /dev/null 2>&1
[ "$(value "$dir/stand.json" sites.Corridor_Market.label)" = "" ] || fail "the walk did not build the market's corridor"
[ "$(value "$dir/stand.json" sites.Register3.label)" = 250 ] ||
  fail "the register that appeared under the player reads '$(value "$dir/stand.json" sites.Register3.label)', not 250"
[ "$(value "$dir/stand.json" game.cash)" = 940 ] || fail "standing there should pay the corridor's 60 only: cash $(value "$dir/stand.json" game.cash)"
# The same walk, then off to the north and back onto the register: the new entry pays.
rm -rf "$dir/d2"; "$exe" --seconds 1 --data-dir "$dir/d2" > /dev/null 2>&1
sqlite3 "$dir/d2/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 1000)"
printf '2 joystick -0.49 -0.87\n6.2 joystick 0 0\n20 joystick 0 1\n20.6 joystick 0 0\n21.5 joystick 0 -1\n22.1 joystick 0 0\n' > "$dir/again.txt"
"$exe" --seconds 40 --data-dir "$dir/d2" --script "$dir/again.txt" --summary-json "$dir/again.json" > /dev/null 2>&1
[ "$(value "$dir/again.json" game.cash)" -lt 940 ] || fail "stepping off and on again paid nothing into the register"
[ "$(value "$dir/again.json" sites.Register3.label)" != 250 ] || fail "the register still reads 250 after a new entry"
