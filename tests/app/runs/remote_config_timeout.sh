#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A remote-configuration backend slower than the 60 s fetch time-out: the fetch fails at the time-out.
"$exe" --seconds 62 --data-dir "$dir/t" --remote-config-backend latency=70 > /dev/null 2>&1
grep -q '\[PELK\]\[REMOTE\] Fetch task faulted with: Fetch timed out after 60 s\.' "$dir/t/gorvenna.log" || fail "no fetch time-out"
