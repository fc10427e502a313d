#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Opened from the day-3 reminder: acted on once.
"$exe" --seconds 8 --data-dir "$dir/n" --opened-from-notification Day3 > /dev/null 2>&1
grep -q '\[NOTIFICATIONS\] App opened through notifications. Data: Day3' "$dir/n/gorvenna.log" || fail "reminder opening not noticed"
[ "$(grep -c '"event":"NotificationAccept_Day3"' "$dir/n/analytics.jsonl")" -ge 1 ] || fail "NotificationAccept_Day3 not logged"
