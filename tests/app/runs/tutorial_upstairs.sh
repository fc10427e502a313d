#!/usr/bin/env bash
# The second variant's last step: every floor-0 step finished (the game center, its third venue, opens
# floor 1). The floors window opens locked, a tap on floor 1's row ends the tutorial and no window is
# left open.
source "$(dirname "$0")/../headless_lib.sh" "$@"
printf '{"ShowTutorial": true}' > "$dir/rc.json"
done="ForcedServe;CollectMoneyBag;BuildTable5;ServeTwoTables;BuildMarket;BuildAppleShelf;SupplyApples;StockApples;HireWorker;BuySpeed;CollectRush;VisitStore;BuildGameCenter;"
tutorial_save "$dir/d" "$done" "('override_tutorial', 0, 1, NULL), ('floor-floor-1-unlocked', 0, 1, NULL)"
printf '6 pointer_down 830 1040\n6.1 pointer_up 830 1040\n' > "$dir/up.txt"
"$exe" --seconds 10 --data-dir "$dir/d" --seed 5 --remote-config "$dir/rc.json" --script "$dir/up.txt" --summary-json "$dir/out.json" > /dev/null 2>&1
log="$dir/d/gorvenna.log"
[ "$(grep -c '^I Skipped ' "$log")" = 13 ] || fail "the thirteen stored steps were not skipped"
grep -q '\[TUTORIAL\] Force LOCK! True' "$log" || fail "the floors window was not forced open and locked"
grep -q 'Tutorial complete' "$log" || fail "the floor step did not end the tutorial"
grep -q '"event":"NT_TutorialStep13".*"id":"GoUpstairs"' "$dir/d/analytics.jsonl" || fail "NT_TutorialStep13 not reported"
[ "$(value "$dir/out.json" tutorial.complete)" = True ] || fail "tutorial.complete should be True"
[ "$(value "$dir/out.json" floors.active)" = 1 ] || fail "the floor row did not enter floor 1"
[ "$(value "$dir/out.json" ui.popups)" = "" ] || fail "a window is left open after the tutorial's floor switch"
[ "$(sqlite3 "$dir/d/preferences.sqlite" "select sval from prefs where key='fnshd_tuts'")" = "${done}GoUpstairs;" ] ||
  fail "the floor step is not stored after the others"
echo "tutorial upstairs run: ok"
