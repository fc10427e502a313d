#!/usr/bin/env bash
# One game per data directory: a second launch on a directory a running game holds stops at once, naming
# it, and leaves the first game's save alone; the lock goes with the game however it ends.
source "$(dirname "$0")/../headless_lib.sh" "$@"
d="$dir/d"
"$exe" --seconds 2 --data-dir "$d" > /dev/null 2>&1 || fail "the first launch failed"
sqlite3 "$d/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 4321)"

# wait_for_holder PID: until the running game has taken the lock (its id is in the lock file).
wait_for_holder() {
  for _ in $(seq 200); do
    [ "$(cat "$d/gorvenna.lock" 2>/dev/null)" = "$1" ] && return 0
    kill -0 "$1" 2> /dev/null || fail "the game on $d ended before it took the lock"
    sleep 0.05
  done
  fail "the game on $d never took the lock"
}

"$exe" --seconds 1500 --data-dir "$d" --summary-json "$dir/first.json" > /dev/null 2>&1 &
first=$!
wait_for_holder "$first"
status=0
"$exe" --seconds 2 --data-dir "$d" --summary-json "$dir/second.json" > /dev/null 2> "$dir/second.err" || status=$?
kill -0 "$first" 2> /dev/null || fail "the first game ended before the second was refused: the run is too short to show it"
[ "$status" = 2 ] || fail "the second launch exited with $status, expected 2"
grep -q "the data directory \"$d\" is in use by another running game (process $first)" "$dir/second.err" ||
  fail "the refusal does not name the directory: $(cat "$dir/second.err")"
[ ! -e "$dir/second.json" ] || fail "the refused launch ran"
wait "$first" || fail "the first game failed after the second was refused"
cash="$(value "$dir/first.json" game.cash)"
[ "$cash" -ge 4321 ] || fail "the first game's wallet lost money: $cash"
[ "$(pref "$d" money)" = "$cash" ] || fail "the saved wallet $(pref "$d" money) is not the first game's $cash"

# A game killed outright leaves no lock behind.
"$exe" --seconds 3000 --data-dir "$d" > /dev/null 2>&1 &
crashed=$!
wait_for_holder "$crashed"
kill -KILL "$crashed"
wait "$crashed" 2> /dev/null || true
"$exe" --seconds 1 --data-dir "$d" > /dev/null 2> "$dir/after.err" || fail "a launch after a crash was refused: $(cat "$dir/after.err")"
