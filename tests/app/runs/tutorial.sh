#!/usr/bin/env bash
# The whole first tutorial on a fresh player: the script follows the tutorial's trail to each target
# (follow_tutorial) and waits for each step that needs a press (wait_for), so the run holds wherever the
# floor puts the targets. Presses: the money bag's free claim, the market's and the player's upgrade
# popups (forced open, locked), the rush's bonus prompt, the store's close.
source "$(dirname "$0")/../headless_lib.sh" "$@"
printf '{"ShowTutorial": true}' > "$dir/rc.json"
tutorial_opening > "$dir/tut.txt"
cat >> "$dir/tut.txt" <<'SCRIPT'
4 wait_for tutorial.step HireWorker
5.5 pointer_down 840 1260
5.6 pointer_up 840 1260
6 wait_for tutorial.step BuySpeed
# The player stands frozen at the popup while the market's sales bring in the price.
6.1 wait_for game.cash >=20
7.5 pointer_down 840 1210
7.6 pointer_up 840 1210
10 wait_for tutorial.step CollectRush
# The rush pickup's prompt, then the bonus prompt once the rush is over.
10.1 wait_for ui.prompt MoneyBagPopup
11 pointer_down 540 740
11.1 pointer_up 540 740
12 wait_for ui.prompt BonusEventMoneyPopup
13 pointer_down 540 740
13.1 pointer_up 540 740
14 wait_for tutorial.step VisitStore
15 pointer_down 990 1840
15.1 pointer_up 990 1840
16 wait_for tutorial.complete True
# Interstitials come back once the store's close delay has passed.
17 wait_for ads.allowInterstitials True
18 quit
SCRIPT
"$exe" --seconds 900 --seed 7 --data-dir "$dir/d" --remote-config "$dir/rc.json" --script "$dir/tut.txt" \
  --summary-json "$dir/out.json" > /dev/null 2>&1
log="$dir/d/gorvenna.log"
for step in ForcedServe CollectMoneyBag BuildTable5 ServeTwoTables BuildMarket BuildAppleShelf SupplyApples StockApples \
  HireWorker BuySpeed CollectRush VisitStore; do
  grep -q "Completed tutorial: $step\$" "$log" || fail "the tutorial step $step did not complete (at: $(value "$dir/out.json" tutorial.step))"
done
grep -q '^I Tutorial complete' "$log" || fail "the tutorial did not complete"
[ "$(value "$dir/out.json" tutorial.complete)" = True ] || fail "tutorial.complete should be True"
[ "$(value "$dir/out.json" ads.allowInterstitials)" = True ] || fail "interstitials are still off after the tutorial"
[ "$(sqlite3 "$dir/d/preferences.sqlite" "select sval from prefs where key='fnshd_tuts'")" = \
  "ForcedServe;CollectMoneyBag;BuildTable5;ServeTwoTables;BuildMarket;BuildAppleShelf;SupplyApples;StockApples;HireWorker;BuySpeed;CollectRush;VisitStore;" ] ||
  fail "the finished steps are not stored in the order they finished"
grep -q '"event":"TutorialStep11".*"id":"VisitStore"' "$dir/d/analytics.jsonl" || fail "TutorialStep11 not reported"
echo "tutorial run: ok"
