#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The restaurant on floor 0: the joystick walks the player to the burger supply (-3, 3.2), then along the
# front row's tables (z 6.3) and back, over and over. Customers arrive from the door every 4 s; at least three
# are served within 30 s, and the cash is a multiple of the restaurant's sell price (12).
cat > "$dir/serve.txt" <<'SCRIPT'
4.20 joystick -0.684 0.730
5.35 joystick 0 0
7.95 joystick -0.749 0.663
9.17 joystick 0 0
9.27 joystick 1.000 0.000
12.57 joystick 0 0
12.97 joystick -0.951 -0.310
15.51 joystick 0 0
18.11 joystick -0.749 0.663
19.33 joystick 0 0
19.43 joystick 1.000 0.000
22.73 joystick 0 0
23.13 joystick -0.951 -0.310
25.68 joystick 0 0
28.28 joystick -0.749 0.663
29.50 joystick 0 0
29.60 joystick 1.000 0.000
32.90 joystick 0 0
SCRIPT
"$exe" --seconds 30 --data-dir "$dir/v" --seed 7 --script "$dir/serve.txt" --summary-json "$dir/v.json" > /dev/null
served="$(value "$dir/v.json" venues.served)"; cash="$(value "$dir/v.json" game.cash)"
[ "$served" -ge 3 ] || fail "the restaurant served $served customers in 30 s, expected at least 3"
[ "$cash" -gt 0 ] && [ $((cash % 12)) = 0 ] || fail "cash $cash is not a positive multiple of the burger's price 12"
[ "$(value "$dir/v.json" venues.earned)" = "$cash" ] || fail "venues.earned differs from the cash earned"
[ "$(value "$dir/v.json" venues.count)" = 1 ] || fail "floor 0 should hold one venue"
[ "$(value "$dir/v.json" floors.sites)" = "Idle_Corner:shown,Corridor_Market:shown,Corridor_GameCenter:hidden" ] ||
  fail "floor 0's sites: $(value "$dir/v.json" floors.sites)"
[ "$(value "$dir/v.json" venues.Restaurant.tables)" = 4 ] || fail "the four free tables are not built at set-up"
[ "$(value "$dir/v.json" venues.Restaurant.vipCount)" = 0 ] || fail "no VIP should be seated in the first 30 s"
[ "$(value "$dir/v.json" venues.spawned)" -ge "$(value "$dir/v.json" venues.customers)" ] || fail "more customers than spawned"
for key in HireEmployee WorkerSpeed WorkerStack ExtraMoney ExtraWorker Table1_remaining; do
  [ "$(sqlite3 "$dir/v/preferences.sqlite" "select ival from prefs where key='Restaurant_$key'")" = 0 ] ||
    fail "Restaurant_$key is not saved as 0"
done
[ "$(sqlite3 "$dir/v/preferences.sqlite" "select ival from prefs where key='Restaurant_Table5_remaining'")" = 50 ] ||
  fail "Table5's price is not kept"
[ "$(sqlite3 "$dir/v/preferences.sqlite" "select count(*) from prefs where key like 'Restaurant_Table%_dirty'")" = 6 ] ||
  fail "not every table site saves its dirty flag"
grep -q '\[TUTORIAL\] Adding 0 workers' "$dir/v/gorvenna.log" || fail "no spawn-loop start in the log"
# With 200 in the wallet the player walks to the burger supply, then straight up the walkway between
# Table1 and Table2 onto Table5's site (-3, 10.7), and builds it in play.
sqlite3 "$dir/v/preferences.sqlite" "update prefs set ival=200 where key='money'"
printf '4.2 joystick -0.684 0.730\n5.35 joystick 0 1\n7.3 joystick 0 0\n' > "$dir/buy.txt"
"$exe" --seconds 14 --data-dir "$dir/v" --seed 7 --script "$dir/buy.txt" --summary-json "$dir/vb.json" > /dev/null
[ "$(value "$dir/vb.json" venues.Restaurant.tables)" = 5 ] || fail "Table5 was not built"
[ "$(value "$dir/vb.json" game.cash)" = 150 ] || fail "Table5 should cost 50 of 200"
grep -q '"event":"Construct_Table5"' "$dir/v/analytics.jsonl" || fail "no Construct_Table5 event"
[ "$(sqlite3 "$dir/v/preferences.sqlite" "select ival from prefs where key='Restaurant_Table5_remaining'")" = 0 ] ||
  fail "the built Table5 is not saved as built"
