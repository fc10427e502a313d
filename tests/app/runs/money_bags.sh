#!/usr/bin/env bash
# Money bags bought in the store are owed until collected: a restart and a floor round place them again,
# each with its reward, and a collected one is struck from the saved list.
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Walk onto the store pad, buy the Money Bags tile (three bags), close the store, collect nothing.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 880 765\n8.1 pointer_up 880 765\n9 pointer_down 990 1840\n9.1 pointer_up 990 1840\n' > "$dir/buy.txt"
"$exe" --seconds 11 --data-dir "$dir/b" --seed 4 --script "$dir/buy.txt" --summary-json "$dir/b1.json" > /dev/null 2>&1 ||
  fail "the buying run failed"
[ "$(value "$dir/b1.json" pickups.bags)" = 3 ] || fail "the offer should place 3 bags, got $(value "$dir/b1.json" pickups.bags)"
owed="$(pref "$dir/b" store_money_bags)"
[ "$(tr ';' '\n' <<<"$owed" | grep -c '^0:')" = 3 ] || fail "three bags on floor 0 should be owed, stored: '$owed'"

# A restart: the same three bags are placed again, with the same rewards.
"$exe" --seconds 3 --data-dir "$dir/b" --seed 4 --summary-json "$dir/b2.json" > /dev/null 2>&1 || fail "the restart failed"
[ "$(value "$dir/b2.json" pickups.bags)" = 3 ] || fail "after a restart $(value "$dir/b2.json" pickups.bags) of 3 bags are back"
[ "$(value "$dir/b2.json" store.ledger)" = 1 ] || fail "the ledger should hold the one purchase"
[ "$(pref "$dir/b" store_money_bags)" = "$owed" ] || fail "the owed bags changed over a restart: $(pref "$dir/b" store_money_bags)"

# A floor round by F (three floors): the bags go with floor 0 and come back with it.
printf '4 key_down F\n4.1 key_up F\n5 key_down F\n5.1 key_up F\n6 key_down F\n6.1 key_up F\n' > "$dir/round.txt"
"$exe" --seconds 9 --data-dir "$dir/b" --seed 4 --debug-keys --script "$dir/round.txt" --summary-json "$dir/b3.json" \
  > /dev/null 2>&1 || fail "the floor round failed"
[ "$(value "$dir/b3.json" floors.active)" = 0 ] || fail "three switches should end on floor 0"
[ "$(value "$dir/b3.json" pickups.bags)" = 3 ] || fail "after a floor round $(value "$dir/b3.json" pickups.bags) of 3 bags are back"

# Collecting one strikes it from the list. The bags appear above the player and open nothing there: the
# player walks east onto the first one where it landed and claims the free prompt.
printf '0.5 wait_for game.initialized True\n1 joystick 1 0\n1.6 joystick 0 0\n1.7 wait_for ui.prompt MoneyBagPopup\n3 pointer_down 540 740\n3.1 pointer_up 540 740\n' > "$dir/collect.txt"
"$exe" --seconds 6 --data-dir "$dir/b" --seed 4 --script "$dir/collect.txt" --summary-json "$dir/b4.json" > /dev/null 2>&1 ||
  fail "the collecting run failed"
left="$(value "$dir/b4.json" pickups.bags)"
[ "$left" -lt 3 ] || fail "no bag was collected"
stored="$(pref "$dir/b" store_money_bags)"
[ "$(tr ';' '\n' <<<"$stored" | grep -c ':')" = "$left" ] || fail "$left bags left but the list holds '$stored'"
[ "$(value "$dir/b4.json" game.cash)" -ge 800 ] || fail "a collected bag paid nothing"

# A save owing 400 bought bags places ten at a time and keeps the rest; entries that cannot be read are
# struck from the list once.
many="junk;$(awk 'BEGIN { for (i = 0; i < 400; i++) printf "%s0:%d", (i ? ";" : ""), 1000 + i }')"
sqlite3 "$dir/b/preferences.sqlite" "UPDATE prefs SET sval='$many' WHERE key='store_money_bags'"
"$exe" --seconds 5 --data-dir "$dir/b" --seed 4 --summary-json "$dir/b5.json" > /dev/null 2>&1 || fail "the run owing 400 bags failed"
[ "$(value "$dir/b5.json" pickups.bags)" = 10 ] || fail "owing 400 bags, $(value "$dir/b5.json" pickups.bags) are placed, not 10"
kept="$(pref "$dir/b" store_money_bags)"
[ "$(tr ';' '\n' <<<"$kept" | grep -c '^0:')" = 400 ] || fail "of 400 owed bags $(tr ';' '\n' <<<"$kept" | grep -c '^0:') are kept"
[ "$(tr ';' '\n' <<<"$kept" | grep -c 'junk')" = 0 ] || fail "the unreadable entry stays in the list"
[ "$(grep -c 'stored money bag entries cannot be read' "$dir/b/gorvenna.log")" = 1 ] || fail "no single warning for the unreadable entry"

# The shipped catalogue through the remote "ShopConfigValues", its money-bag offer at 60 bags: every bag
# bought is owed, ten of them out at a time.
catalogue="$(tr -d '\n' < "$assets/resources/Configs/ShopConfig.json" |
  sed 's/"ItemID": "item-small-money-bag", "SpriteName": "ShopIconMoneyBag", "Amount": 3/"ItemID": "item-small-money-bag", "SpriteName": "ShopIconMoneyBag", "Amount": 60/')"
grep -q '"Amount": 60' <<<"$catalogue" || fail "the catalogue's money-bag item was not found"
printf '{"ShopConfigValues": "%s"}' "$(sed 's/\\/\\\\/g; s/"/\\"/g' <<<"$catalogue")" > "$dir/sixty.json"
"$exe" --seconds 11 --data-dir "$dir/s" --seed 4 --remote-config "$dir/sixty.json" --script "$dir/buy.txt" \
  --summary-json "$dir/s1.json" > /dev/null 2>&1 || fail "the 60-bag buying run failed"
grep -q 'Shop config overridden' "$dir/s/gorvenna.log" || fail "the remote catalogue was not taken"
sixty="$(pref "$dir/s" store_money_bags)"
[ "$(tr ';' '\n' <<<"$sixty" | grep -c '^0:')" = 60 ] || fail "of 60 bought bags $(tr ';' '\n' <<<"$sixty" | grep -c '^0:') are owed"
[ "$(value "$dir/s1.json" pickups.bags)" = 10 ] || fail "60 bags bought, $(value "$dir/s1.json" pickups.bags) are out, not 10"
