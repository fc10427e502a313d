#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The market's hired worker stocks the apple shelf: shoppers check out with worker-stocked goods.
mkdir -p "$dir/mw"
"$exe" --seconds 1 --data-dir "$dir/mw" > /dev/null 2>&1
sqlite3 "$dir/mw/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('Market_HireEmployee', 0, 1);"
printf '{"InstantUnlockSites": "Corridor_Market;Shelf_Apples"}' > "$dir/mw.json"
"$exe" --seconds 90 --seed 5 --data-dir "$dir/mw" --remote-config "$dir/mw.json" --summary-json "$dir/mw.out" > /dev/null 2>&1
[ "$(value "$dir/mw.out" workers.count)" = 1 ] || fail "the market did not hire its worker"
[ "$(value "$dir/mw.out" market.checkouts)" -ge 1 ] || fail "no checkout with a worker stocking the market"
[ "$(value "$dir/mw.out" workers.automatedEarnings)" -gt 0 ] || fail "the market's checkouts were not paid as worker-stocked"
echo "headless runs: ok"
