#!/usr/bin/env bash
# A floor round trip (1, 2, back to 0) while the tutorial's table step runs: the step starts again on
# floor 0 once it is the active floor, finds its restaurant there and stays unfinished until the table
# is built.
source "$(dirname "$0")/../headless_lib.sh" "$@"
printf '{"ShowTutorial": true}' > "$dir/rc.json"
tutorial_save "$dir/d" "ForcedServe;CollectMoneyBag;"
printf '6 wait_for tutorial.step BuildTable5\n8 key_down F\n8.1 key_up F\n10 key_down F\n10.1 key_up F\n12 key_down F\n12.1 key_up F\n16 quit\n' > "$dir/round.txt"
"$exe" --seconds 60 --data-dir "$dir/d" --seed 5 --debug-keys --remote-config "$dir/rc.json" --script "$dir/round.txt" \
  --summary-json "$dir/out.json" > /dev/null 2>&1
log="$dir/d/gorvenna.log"
[ "$(value "$dir/out.json" floors.active)" = 0 ] || fail "three switches should come back to floor 0"
grep -q '^I \[TUTORIAL\] Restart BuildTable5$' "$log" || fail "the table step was not started again on floor 0"
grep -q 'no venue Restaurant' "$log" && fail "the table step looked for its restaurant on another floor"
[ "$(value "$dir/out.json" tutorial.step)" = BuildTable5 ] || fail "the table step should still run, at: $(value "$dir/out.json" tutorial.step)"
[ -n "$(value "$dir/out.json" tutorial.target)" ] || fail "the arrow is not shown at the table again"
[ "$(pref "$dir/d" fnshd_tuts)" = "ForcedServe;CollectMoneyBag;" ] || fail "an unbuilt table step is stored as finished"
[ "$(pref "$dir/d" Restaurant_Table5_remaining)" -gt 0 ] || fail "table 5 should still be unpaid"
echo "tutorial floor round run: ok"
