#!/usr/bin/env bash
# Stored and remote values that the game itself would not write are read as far as they make sense, with a
# line in the log where a value is changed: a construction site's remainder below zero, a player level below
# zero, a session time past the int range, a remote base capacity past it and a wallet stored as a float or
# as a whole number past the int range.
source "$(dirname "$0")/../headless_lib.sh" "$@"
# put DIR KEY TYPE VALUE: type 0 int, 1 float, 2 text.
put() {
  local column=sval; [ "$3" = 0 ] && column=ival; [ "$3" = 1 ] && column=fval
  sqlite3 "$1/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, $column) VALUES('$2', $3, '$4')"
}
"$exe" --seconds 3 --data-dir "$dir/base" --seed 4 > /dev/null 2>&1 || fail "the first launch failed"
fresh() { rm -rf "$dir/$1"; cp -r "$dir/base" "$dir/$1"; }

# A paid-into site whose stored remainder is below zero has nothing left to pay: it is built at set-up.
fresh s
put "$dir/s" FirstMall_Idle_Corner_remaining 0 -5
put "$dir/s" FirstMall_Idle_Corner_dirty 0 1
"$exe" --seconds 3 --data-dir "$dir/s" --seed 4 --summary-json "$dir/s.json" > /dev/null 2>&1 || fail "the site launch failed"
grep -q 'Idle_Corner:built' <<<"$(value "$dir/s.json" floors.sites)" ||
  fail "a site stored at -5 is not built: $(value "$dir/s.json" floors.sites)"
grep -q 'Stored "FirstMall_Idle_Corner_remaining" is -5, below zero: the site counts as built' "$dir/s/gorvenna.log" ||
  fail "no line for the site's negative remainder"
[ "$(pref "$dir/s" FirstMall_Idle_Corner_remaining)" = 0 ] || fail "the built site did not save 0"

# A player level stored below zero reads as 0: the info desk's Speed row sells level 1 (20) instead of
# standing locked. The purchase's "time" is the stored session time of 3e9 s, saturated at the int top.
fresh u
put "$dir/u" money 0 1000
put "$dir/u" InfoDesk_Speed 0 -5
put "$dir/u" pelk-sdk-session-time 1 3000000000
printf '4.2 joystick -0.873 -0.489\n5.65 joystick 0 0\n7.5 pointer_down 840 1210\n7.6 pointer_up 840 1210\n' > "$dir/desk.txt"
"$exe" --seconds 9 --data-dir "$dir/u" --script "$dir/desk.txt" > /dev/null 2>&1 || fail "the info desk launch failed"
grep -q 'InfoDesk_Speed: stored level -5 is below zero, using 0' "$dir/u/gorvenna.log" || fail "no line for the negative level"
[ "$(pref "$dir/u" InfoDesk_Speed)" = 1 ] || fail "one purchase should make Speed level 1, stored: $(pref "$dir/u" InfoDesk_Speed)"
[ "$(pref "$dir/u" money)" = 980 ] || fail "the first Speed level should cost 20 of 1000, money is $(pref "$dir/u" money)"
grep -q '"event":"Player_Speed_Bought".*"time":"2147483647"' "$dir/u/analytics.jsonl" ||
  fail "the purchase's time is not the saturated session time: $(grep Player_Speed_Bought "$dir/u/analytics.jsonl")"

# A remote base capacity of 1,100,000,000 with Stacking level 3 (twice the base) is past the int range:
# the capacity stops at the top and the player still picks up burgers at the grill (-3, 3).
fresh c
put "$dir/c" InfoDesk_Stacking 0 3
printf '{"PlayerBaseCapacity": 1100000000}' > "$dir/capacity.json"
printf '4 joystick -0.707 0.707\n5.07 joystick 0 0\n' > "$dir/grill.txt"
"$exe" --seconds 9 --data-dir "$dir/c" --seed 3 --remote-config "$dir/capacity.json" --script "$dir/grill.txt" \
  --summary-json "$dir/c.json" > /dev/null 2>&1 || fail "the capacity launch failed"
[ "$(value "$dir/c.json" player.capacity)" = 2147483647 ] || fail "the capacity is $(value "$dir/c.json" player.capacity), not the int top"
[ "$(value "$dir/c.json" player.carrying)" -ge 1 ] || fail "the player picked up nothing at the grill"

# A wallet stored as a float or as a whole number past the int range is read as its whole part within the int
# range, said in the log, and saved back as that int. Type:stored:read:saved; one past the bottom stops there
# and then, below zero, starts from 0.
for stored in 1:1234.75:1234:1234 1:3e9:2147483647:2147483647 0:2147483648:2147483647:2147483647 \
  0:1099511627776:2147483647:2147483647 0:9223372036854775807:2147483647:2147483647 0:-1099511627776:-2147483648:0; do
  IFS=: read -r type number read saved <<<"$stored"
  fresh m
  put "$dir/m" money "$type" "$number"
  [ "$(sqlite3 "$dir/m/preferences.sqlite" "SELECT typeof(coalesce(ival, fval)) FROM prefs WHERE key='money'")" = \
    "$([ "$type" = 0 ] && echo integer || echo real)" ] || fail "money $number was not stored as type $type"
  "$exe" --seconds 4 --data-dir "$dir/m" --seed 4 --summary-json "$dir/m.json" > /dev/null 2>&1 || fail "the wallet $number launch failed"
  [ "$(value "$dir/m.json" game.cash)" = "$saved" ] || fail "money stored as $number reads as $(value "$dir/m.json" game.cash)"
  [ "$(sqlite3 "$dir/m/preferences.sqlite" "SELECT type, ival FROM prefs WHERE key='money'")" = "0|$saved" ] ||
    fail "the wallet $number was not saved back as the int $saved"
  grep -q "\[WALLET\] Stored cash \".*\" is .*; reading it as $read" "$dir/m/gorvenna.log" || fail "no line for the wallet $number"
  ! grep -q '"money" holds a\|Skipping key "money"' "$dir/m/gorvenna.log" || fail "a line still says the wallet $number is kept or skipped"
done
