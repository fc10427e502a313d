#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Money bags: the store's money-bag offer places three bags beside the player; walking onto them opens
# the bag prompt (a free claim), whose claim pays one bag's preset reward.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 880 765\n8.1 pointer_up 880 765\n9 pointer_down 990 1840\n9.1 pointer_up 990 1840\n10 joystick 1 0\n10.6 joystick 0 0\n12 pointer_down 540 740\n12.1 pointer_up 540 740\n' > "$dir/bag.txt"
"$exe" --seconds 14 --data-dir "$dir/mb" --seed 4 --script "$dir/bag.txt" --summary-json "$dir/mb.json" > /dev/null 2>&1
[ "$(grep -c 'Spawn bag' "$dir/mb/gorvenna.log")" = 3 ] || fail "the money-bag offer should place 3 bags"
[ "$(value "$dir/mb.json" pickups.bags)" = 2 ] || fail "one bag should be collected, $(value "$dir/mb.json" pickups.bags) left"
cash="$(value "$dir/mb.json" game.cash)"
[ "$cash" -ge 800 ] && [ "$cash" -le 1199 ] || fail "a collected store bag should pay 800 to 1199, got $cash"
grep -q '"event":"MoneyBagCollected_Free"' "$dir/mb/analytics.jsonl" || fail "bag collection not reported"
