#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The floors' debug key F switches to the next floor; exactly one floor stays loaded.
printf '4 key_down F\n4.1 key_up F\n' > "$dir/floor1.txt"
"$exe" --seconds 6 --data-dir "$dir/f" --seed 5 --debug-keys --script "$dir/floor1.txt" --summary-json "$dir/f1.json" > /dev/null
grep -q '"floors.active": "1"' "$dir/f1.json" || fail "F did not switch to floor 1"
grep -q '"floors.activeScene": "Floor1"' "$dir/f1.json" || fail "floor 1 is not the active floor"
grep -q '"floors.loaded": "1"' "$dir/f1.json" || fail "more or less than one floor loaded after a switch"
# Floor 1's own mall comes with its escalator and its sites: the gym's corridor waits for the spa's.
grep -q '"floors.mall": "SecondMall"' "$dir/f1.json" || fail "floor 1's mall is not the current mall"
grep -q '"floors.escalators": "1"' "$dir/f1.json" || fail "floor 1 should hold one escalator"
grep -q '"floors.sites": "Corridor_Spa:shown,Corridor_Gym:hidden,Idle_Poolside:shown"' "$dir/f1.json" ||
  fail "floor 1's sites: $(sed -n 's/.*"floors.sites": "\([^"]*\)".*/\1/p' "$dir/f1.json")"
printf '4 key_down F\n4.1 key_up F\n5 key_down F\n5.1 key_up F\n6 key_down F\n6.1 key_up F\n7 key_down F\n7.1 key_up F\n' > "$dir/floors.txt"
"$exe" --seconds 8 --data-dir "$dir/g" --seed 5 --debug-keys --script "$dir/floors.txt" --summary-json "$dir/f4.json" > /dev/null
grep -q '"floors.active": "1"' "$dir/f4.json" || fail "four switches over three floors should end on floor 1"
grep -q '"floors.loaded": "1"' "$dir/f4.json" || fail "more or less than one floor loaded after four switches"
