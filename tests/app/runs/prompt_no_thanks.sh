#!/usr/bin/env bash
# The welcome-back prompt's "no thanks": a returning player away two hours presses the text under the claim
# button once it shows; the offer is rejected and nothing is paid.
source "$(dirname "$0")/../headless_lib.sh" "$@"
"$exe" --seconds 12 --data-dir "$dir/w" --seed 4 --now 2026-03-01T10:00:00 > /dev/null 2>&1
sqlite3 "$dir/w/preferences.sqlite" "update prefs set ival=100 where key='last_minute_earnings'"
before="$(sqlite3 "$dir/w/preferences.sqlite" "select ival from prefs where key='money'")"
printf '14 pointer_down 540 580\n14.1 pointer_up 540 580\n' > "$dir/no.txt"
"$exe" --seconds 16 --data-dir "$dir/w" --seed 4 --now 2026-03-01T12:00:00 --script "$dir/no.txt" \
  --summary-json "$dir/w.json" > /dev/null 2>&1
grep -q '"event":"IdleMoneyRewardRejected"' "$dir/w/analytics.jsonl" || fail "no thanks did not reject the welcome-back reward"
if grep -q 'IdleMoneyRewardCollected' "$dir/w/analytics.jsonl"; then fail "no thanks collected the reward"; fi
[ "$(value "$dir/w.json" ads.rewardedShown)" = 0 ] || fail "no thanks asked for an ad"
[ "$(value "$dir/w.json" game.cash)" = "${before:-0}" ] || fail "no thanks paid: cash $(value "$dir/w.json" game.cash), was ${before:-0}"
