#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The periodic trigger (every 10 s) over 120 s: the first paced request opens the review flow once; then
# interstitials come no closer than the 30 s interval (every 10 s would make about ten).
printf '{"UsePeriodicInterstitialTrigger": true, "InterstitialTriggerPeriodic": 10, "InterstitialInterval": 30,
  "NoInterstitialPeriodAtStart": 10, "InterstitialToggleDelay": 5}' > "$dir/periodic.json"
"$exe" --seconds 120 --data-dir "$dir/i" --seed 4 --remote-config "$dir/periodic.json" --summary-json "$dir/i.json" > /dev/null 2>&1
shown="$(value "$dir/i.json" ads.interstitialsShown)"
[ "$shown" -ge 2 ] && [ "$shown" -le 4 ] || fail "expected 2 to 4 paced interstitials 30 s apart, got $shown"
[ "$(value "$dir/i.json" ads.reviewFlows)" = 1 ] || fail "expected one review flow"
[ "$(grep -c '\[REVIEW\] Initiating play review' "$dir/i/gorvenna.log")" = 1 ] || fail "review flows stacked"
[ "$(sqlite3 "$dir/i/preferences.sqlite" "select ival from prefs where key='user-rated'")" = 1 ] || fail "user-rated not stored"
grep -q '\[INTERSTITIAL\] Allow set: True' "$dir/i/gorvenna.log" || fail "interstitials never switched on"
# The review stand-in erring: no key, the flow is tried again at the next passing request.
"$exe" --seconds 60 --data-dir "$dir/e" --seed 4 --remote-config "$dir/periodic.json" --review request=error > /dev/null 2>&1
grep -q '\[REVIEW\] Review Error: InternalError' "$dir/e/gorvenna.log" || fail "review error not logged"
[ "$(grep -c '\[REVIEW\] Initiating play review' "$dir/e/gorvenna.log")" -ge 2 ] || fail "an erring review is not retried"
