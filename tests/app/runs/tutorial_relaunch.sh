#!/usr/bin/env bash
# Quit while stocking the market's apples, apples in hand: carried items are not saved, so the relaunched
# player holds none. Following the trail must still end the step: it leads to the apple supply first (the
# shelf alone would be a dead end), then to the shelf.
source "$(dirname "$0")/../headless_lib.sh" "$@"
printf '{"ShowTutorial": true}' > "$dir/rc.json"
tutorial_opening > "$dir/first.txt"
cat >> "$dir/first.txt" <<SCRIPT
4 wait_for tutorial.step StockApples
4.05 summary $dir/quit.json
4.1 quit
SCRIPT
cat > "$dir/second.txt" <<SCRIPT
0.05 wait_for tutorial.step StockApples
0.1 summary $dir/back.json
0.15 follow_tutorial 1
1 wait_for tutorial.step HireWorker
1.05 quit
SCRIPT
"$exe" --seconds 900 --seed 7 --data-dir "$dir/d" --remote-config "$dir/rc.json" --script "$dir/first.txt" > /dev/null 2>&1
[ "$(value "$dir/quit.json" tutorial.step)" = StockApples ] || fail "the first launch did not reach StockApples"
[ "$(value "$dir/quit.json" player.carrying)" -gt 0 ] || fail "the first launch quit with empty hands"
shelf="$(value "$dir/quit.json" tutorial.target)"
"$exe" --seconds 300 --seed 7 --data-dir "$dir/d" --remote-config "$dir/rc.json" --script "$dir/second.txt" \
  --summary-json "$dir/out.json" > /dev/null 2>&1
[ -s "$dir/back.json" ] || fail "the relaunch did not start at StockApples"
[ "$(value "$dir/back.json" player.carrying)" = 0 ] || fail "the relaunched player carries $(value "$dir/back.json" player.carrying) items"
back="$(value "$dir/back.json" tutorial.target)"
[ -n "$back" ] && [ "$back" != "$shelf" ] || fail "with empty hands the arrow still points at the shelf ($shelf)"
grep -q 'Completed tutorial: StockApples$' "$dir/d/gorvenna.log" ||
  fail "following the trail did not end StockApples (at $(value "$dir/out.json" tutorial.step), player at $(value "$dir/out.json" player.position))"
echo "tutorial relaunch run: ok"
