#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Hired help: with the restaurant's employee level saved as 1, its spawn loop hires one worker at post 1,
# who gathers burgers and serves the waiting tables without the player; those sales count as automated.
"$exe" --seconds 3 --data-dir "$dir/w" --seed 7 > /dev/null
sqlite3 "$dir/w/preferences.sqlite" "update prefs set ival=1 where key='Restaurant_HireEmployee'"
"$exe" --seconds 40 --data-dir "$dir/w" --seed 7 --summary-json "$dir/w.json" > /dev/null
[ "$(value "$dir/w.json" workers.count)" = 1 ] || fail "employee level 1 should hire one worker"
[ "$(value "$dir/w.json" workers.deliveries)" -gt 0 ] || fail "the worker delivered nothing in 40 s"
[ "$(value "$dir/w.json" game.cash)" -gt 0 ] || fail "the worker's deliveries raised no cash"
[ "$(value "$dir/w.json" workers.automatedEarnings)" -gt 0 ] || fail "no automated earnings from the worker's deliveries"
grep -q '\[TUTORIAL\] Adding 1 workers' "$dir/w/gorvenna.log" || fail "the spawn loop did not hire the saved worker"
# The floors window (debug key E) enters an unlocked floor behind its fade and leaves no window open.
mkdir -p "$dir/w"
"$exe" --seconds 1 --data-dir "$dir/w" > /dev/null 2>&1
sqlite3 "$dir/w/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 5000), ('floor-floor-1-unlocked', 0, 1);"
printf '5 key_down E\n5.1 key_up E\n5.6 pointer_down 830 1040\n5.7 pointer_up 830 1040\n' > "$dir/floorswin.txt"
"$exe" --seconds 5.5 --data-dir "$dir/w" --seed 5 --debug-keys --script "$dir/floorswin.txt" --summary-json "$dir/w1.json" > /dev/null 2>&1
grep -q '"ui.popups": "FloorsControllerUI"' "$dir/w1.json" || fail "E did not open the floors window"
grep -q '"floors.rows": "Selected,Selectable,NotSelectable"' "$dir/w1.json" || fail "floors window rows"
"$exe" --seconds 9 --data-dir "$dir/w" --seed 5 --debug-keys --script "$dir/floorswin.txt" --summary-json "$dir/w2.json" > /dev/null 2>&1
grep -q '"floors.active": "1"' "$dir/w2.json" || fail "the floors window did not enter floor 1"
grep -q '"ui.popups": ""' "$dir/w2.json" || fail "a window is left open after a floor switch"

# Ads: a returning player away two hours, in no-ads mode with interstitials standing in for rewarded ads,
# presses the welcome-back prompt's claim button and is paid the offline reward (120 min x 0.5 x 100/min).
printf '{"InterstitialsOnNoAds": true}' > "$dir/noads.json"
"$exe" --seconds 12 --data-dir "$dir/w" --seed 4 --now 2026-03-01T10:00:00 --remote-config "$dir/noads.json" > /dev/null 2>&1
sqlite3 "$dir/w/preferences.sqlite" "update prefs set ival=100 where key='last_minute_earnings';
  insert or replace into prefs(key, type, ival) values('pelk-no-ads', 0, 1)"
printf '14 pointer_down 540 740\n14.1 pointer_up 540 740\n' > "$dir/claim.txt"
"$exe" --seconds 16 --data-dir "$dir/w" --seed 4 --now 2026-03-01T12:00:00 --remote-config "$dir/noads.json" \
  --script "$dir/claim.txt" --summary-json "$dir/w.json" > /dev/null 2>&1
grep -q '"event":"IdleMoneyRewardCollected"' "$dir/w/analytics.jsonl" || fail "welcome-back reward not collected"
if grep -q 'IdleMoneyRewardRejected' "$dir/w/analytics.jsonl"; then fail "welcome-back reward rejected"; fi
[ "$(value "$dir/w.json" ads.rewardedShown)" = 1 ] || fail "the claim should ask for one rewarded ad"
[ "$(value "$dir/w.json" game.cash)" -gt 5900 ] || fail "offline reward not paid: cash $(value "$dir/w.json" game.cash)"
