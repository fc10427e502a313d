#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A site made an advertisement site remotely (UseRewardedAdsForConstruction and a price override with
# _overrideRewarded) opens by an advertisement: the player stands on floor 0's market corridor with 1,000
# cash, an advertisement is shown, nothing is paid, and the market is built.
cat > "$dir/rc.json" <<'JSON'
{"UseRewardedAdsForConstruction": true,
 "PriceConfigOverride": "{\"_mallOverrides\": [{\"_id\": \"FirstMall\", \"_constSiteOverrides\": [{\"_id\": \"Corridor_Market\", \"_overridePrice\": 60, \"_overrideRewarded\": 1}]}]}"}
JSON
"$exe" --seconds 1 --data-dir "$dir/d" --remote-config "$dir/rc.json" > /dev/null 2>&1
sqlite3 "$dir/d/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 1000)"
# Spawn (0, 0) onto the corridor (-8, -13.5), clear of the info desk.
printf '2 joystick -0.51 -0.86\n5.55 joystick 0 0\n' > "$dir/walk.txt"
"$exe" --seconds 25 --data-dir "$dir/d" --remote-config "$dir/rc.json" --script "$dir/walk.txt" --summary-json "$dir/o.json" > /dev/null 2>&1
[ "$(value "$dir/o.json" ads.rewardedShown)" -ge 1 ] || fail "no advertisement was shown on the advertisement site"
[ "$(value "$dir/o.json" sites.Corridor_Market.label)" = "" ] ||
  fail "the advertisement site is not built: it reads '$(value "$dir/o.json" sites.Corridor_Market.label)'"
[ "$(value "$dir/o.json" venues.count)" = 2 ] || fail "the market did not open"
[ "$(sqlite3 "$dir/d/preferences.sqlite" "select ival from prefs where key='FirstMall_Corridor_Market_remaining'")" = 0 ] ||
  fail "the opened corridor is not saved as built"
[ "$(value "$dir/o.json" game.cash)" = 1000 ] || fail "the advertisement site took cash: $(value "$dir/o.json" game.cash)"
