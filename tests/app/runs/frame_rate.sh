#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The frame-rate measurement: once per install, after a minute of play; 15 frames a second lowers graphics.
"$exe" --seconds 70 --data-dir "$dir/fps" > /dev/null 2>&1
"$exe" --seconds 70 --data-dir "$dir/fps" > /dev/null 2>&1
[ "$(grep -c '"provider":"firebase","event":"FPS_60"' "$dir/fps/analytics.jsonl")" = 1 ] || fail "FPS_60 not sent exactly once over two launches"
# The measurement falls in the first launch, whose log the second keeps as gorvenna.log.1.
grep -q 'AVG FPS: 6' "$dir/fps/gorvenna.log.1" || fail "no AVG FPS line in the first launch's log"
[ "$(pref "$dir/fps" fps_event_sent)" = 1 ] || fail "fps_event_sent not stored"
"$exe" --seconds 70 --fps 15 --data-dir "$dir/slow" > /dev/null 2>&1
grep -q '"event":"FPS_20"' "$dir/slow/analytics.jsonl" || fail "slow frame rate not reported as FPS_20"
[ "$(pref "$dir/slow" use-low-graphics)" = 1 ] || fail "slow frame rate did not lower graphics"
