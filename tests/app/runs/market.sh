#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Floor 0's market, opened remotely with its apple shelf (register 1 comes with the market): the joystick walks
# the player down the corridor (x 0) to the apple supply (-1, -24.1), where it takes five apples, and on to
# the shelf's refill zone (-5, -22.8). Shoppers arrive from the door every 5 s, take apples from the shelf
# and pay at the register: at least one checkout within 90 s. The bread supply stays hidden without its
# shelf, so no shopper looks for bread.
printf '{"InstantUnlockSites": "Corridor_Market;Shelf_Apples"}' > "$dir/market.json"
printf '4 joystick 0 -1\n10.07 joystick 0 0\n15.5 joystick -0.968 0.252\n16.8 joystick 0 0\n' > "$dir/stock.txt"
"$exe" --seconds 90 --data-dir "$dir/mk" --seed 5 --remote-config "$dir/market.json" --script "$dir/stock.txt" \
  --summary-json "$dir/mk.json" > /dev/null 2>&1
checkouts="$(value "$dir/mk.json" market.checkouts)"; sold="$(value "$dir/mk.json" market.itemsSold)"
cash="$(value "$dir/mk.json" game.cash)"
[ "$checkouts" -ge 1 ] || fail "no market checkout was paid within 90 s"
[ "$sold" -ge "$checkouts" ] || fail "the market sold $sold items over $checkouts checkouts"
[ "$cash" -gt 0 ] || fail "the market's checkouts raised no cash"
if grep -q "Can't find shelf for" "$dir/mk/gorvenna.log"; then fail "a shopper looked for goods the market has no shelf for"; fi
[ "$(sqlite3 "$dir/mk/preferences.sqlite" "select ival from prefs where key='Market_Shelf_Apples_remaining'")" = 0 ] ||
  fail "the apple shelf was not opened remotely"
