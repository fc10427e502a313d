#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Promotions: with the remote switch on and a short timer, the first closed interstitial (asked for with
# the I debug key, shown by the ad stand-in) shows promotion 0 and stores its index and date; the
# ad-engagement counter counts it.
printf '{"IAPPromotions": true, "TimerForPromotion": 5, "AnzuEnabled": true}' > "$dir/promo-rc.json"
printf '8 key_down I\n8.1 key_up I\n' > "$dir/promo.txt"
"$exe" --seconds 14 --data-dir "$dir/p" --debug-keys --script "$dir/promo.txt" --remote-config "$dir/promo-rc.json" \
  --summary-json "$dir/p.json" > /dev/null 2>&1
grep -q '\[PROMOTIONS\] Showing promotion 0: StarterBundlePromotion' "$dir/p/gorvenna.log" || fail "no promotion after an interstitial"
grep -q '"promotions.showing": "StarterBundlePromotion"' "$dir/p.json" || fail "promotion popup not on screen"
[ "$(pref "$dir/p" last-shown-promotion)" = 0 ] || fail "last-shown-promotion not stored"
[ -n "$(pref "$dir/p" last-promotion-date)" ] || fail "last-promotion-date not stored"
[ "$(pref "$dir/p" skan_int_impression_count)" = 1 ] || fail "closed interstitial not counted"
grep -q '\[SKAN\] Checking Ad events. Int: 1, Rewarded: 0' "$dir/p/gorvenna.log" || fail "no ad-tier check"

# Billboards: switched on remotely, the stand-in plays an ad on floor 0's billboard and its frame is fitted.
"$exe" --seconds 8 --data-dir "$dir/bb" --remote-config "$dir/promo-rc.json" --billboards "playback-after=2,aspect=1.6x0.9" \
  --summary-json "$dir/bb.json" > /dev/null 2>&1
grep -q '"billboards.active": "1"' "$dir/bb.json" || fail "billboard not active"
grep -q '"billboards.playing": "1"' "$dir/bb.json" || fail "billboard ad not playing"
grep -q '\[ANZU\] Billboard Billboard fitted to its ad: 1.76 x 1.04' "$dir/bb/gorvenna.log" || fail "billboard frame not fitted"
"$exe" --seconds 4 --data-dir "$dir/bb0" --summary-json "$dir/bb0.json" > /dev/null 2>&1
grep -q '"billboards.active": "0"' "$dir/bb0.json" || fail "billboard active without the remote switch"
