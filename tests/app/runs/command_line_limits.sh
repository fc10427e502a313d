#!/usr/bin/env bash
# Numbers on the command line that no run can mean (NaN, infinities, past what a frame count holds) stop
# the launch with a message naming the option; a summary that cannot be written fails the run, saying why.
source "$(dirname "$0")/../headless_lib.sh" "$@"
# refused EXPECTED_STATUS MESSAGE_PART ARGS...: the launch stops with that status and message, running nothing.
refused() {
  local want="$1" part="$2" status=0; shift 2
  "$exe" --data-dir "$dir/r" --summary-json "$dir/r.json" "$@" > /dev/null 2> "$dir/err.txt" || status=$?
  [ "$status" = "$want" ] || fail "'$*' exited with $status, expected $want: $(tail -2 "$dir/err.txt")"
  grep -qF -- "$part" "$dir/err.txt" || fail "'$*' was refused without naming the problem: $(tail -2 "$dir/err.txt")"
  [ ! -e "$dir/r.json" ] || fail "'$*' ran"
}
# CLI11 stops a bad option with its validation status, 105; a stand-in setting stops the set-up with 2.
refused 105 "--seconds: 'nan' is not a number" --seconds nan
refused 105 "--seconds: 'inf' is not a number" --seconds inf
refused 105 "--seconds: '1e18' is out of range" --seconds 1e18
refused 105 "--fps: 'nan' is not a number" --fps nan
refused 105 "--fps: '0' is out of range" --fps 0
refused 2 "--remote-config-backend: latency: expected seconds from 0 to 86400, got 'nan'" --remote-config-backend latency=nan
refused 2 "--ads: ad mediation: duration needs seconds from 0 to 86400" --ads duration=1e300
refused 2 "--billboards: billboard sdk: aspect is WIDTHxHEIGHT" --billboards aspect=1e39x1
refused 2 "--review: review: latency-frames needs a whole number" --review latency-frames=nan

# A run at the top frame rate counts every frame.
"$exe" --seconds 0.5 --fps 1000 --data-dir "$dir/ok" --summary-json "$dir/ok.json" > /dev/null 2>&1 || fail "a short fast run failed"
grep -q '"frames": 500,' "$dir/ok.json" || fail "0.5 s at 1000 fps did not run 500 frames: $(grep frames "$dir/ok.json")"

# A summary that cannot be written: the run fails with the path and the system's reason.
status=0
"$exe" --seconds 1 --data-dir "$dir/ok" --summary-json /dev/full > /dev/null 2> "$dir/err.txt" || status=$?
[ "$status" = 1 ] || fail "a summary written to a full device exited with $status"
grep -q 'gorvenna-headless: the summary "/dev/full" cannot be written: No space left on device' "$dir/err.txt" ||
  fail "the failed summary write is not explained: $(tail -1 "$dir/err.txt")"
status=0
"$exe" --seconds 1 --data-dir "$dir/ok" --summary-json "$dir/no/such/dir/s.json" > /dev/null 2> "$dir/err.txt" || status=$?
[ "$status" = 1 ] || fail "a summary in a missing folder exited with $status"
grep -q "the summary \"$dir/no/such/dir/s.json\" cannot be opened: No such file or directory" "$dir/err.txt" ||
  fail "the summary that cannot be opened is not explained: $(tail -1 "$dir/err.txt")"
