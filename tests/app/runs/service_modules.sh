#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The service layer starts every module once, and the sessions reach the analytics journal.
"$exe" --seconds 10 --data-dir "$dir/s" > /dev/null 2>&1
[ "$(grep -c 'All modules are initialized. Module Count: 8' "$dir/s/gorvenna.log")" = 1 ] || fail "modules not all started once"
"$exe" --seconds 2 --data-dir "$dir/s" > /dev/null 2>&1
grep -q '"event":"NewSession".*"sessionCount":"1"' "$dir/s/analytics.jsonl" || fail "first session not reported"
grep -q '"event":"NewSession".*"sessionCount":"2"' "$dir/s/analytics.jsonl" || fail "second session not counted"
