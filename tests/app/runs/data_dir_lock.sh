#!/usr/bin/env bash
# One game per data directory: a second launch on a directory a running game holds stops at once, naming
# it, and leaves the first game's save alone; the lock goes with the game however it ends.
source "$(dirname "$0")/../headless_lib.sh" "$@"
d="$dir/d"
"$exe" --seconds 2 --data-dir "$d" > /dev/null 2>&1 || fail "the first launch failed"
sqlite3 "$d/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 4321)"

# wait_for_holder PID: until the running game has taken the lock (its id is in the lock file).
holds_lock() { [ "$(cat "$d/gorvenna.lock" 2> /dev/null)" = "$1" ]; }
wait_for_holder() {
  running_until "$1" holds_lock "$1" || fail "the game on $d never took the lock"
  kill -0 "$1" 2> /dev/null || fail "the game on $d ended before it took the lock, or at once after"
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

# The running game's log is left alone by a refused launch: only a game that holds the lock starts the
# log afresh (keeping the one before as gorvenna.log.1).
"$exe" --seconds 1500 --data-dir "$d" > /dev/null 2>&1 &
first=$!
wait_for_holder "$first"
log_before="$(stat -c %i "$d/gorvenna.log")"
previous_before="$(md5sum < "$d/gorvenna.log.1")"
"$exe" --seconds 2 --data-dir "$d" > /dev/null 2>&1 && fail "a second launch on a held directory ran"
[ "$(stat -c %i "$d/gorvenna.log")" = "$log_before" ] || fail "the refused launch replaced the running game's log"
[ "$(md5sum < "$d/gorvenna.log.1")" = "$previous_before" ] || fail "the refused launch rotated the logs"
wait "$first" || fail "the first game failed"

# Each launch starts its log afresh: the one before is kept as gorvenna.log.1, the one before that is gone.
echo "marker of an earlier launch" >> "$d/gorvenna.log"
"$exe" --seconds 1 --data-dir "$d" > /dev/null 2>&1 || fail "a launch after the marker failed"
grep -q "marker of an earlier launch" "$d/gorvenna.log.1" || fail "the previous log was not kept as gorvenna.log.1"
! grep -q "marker of an earlier launch" "$d/gorvenna.log" || fail "the log was not started afresh"
grep -q "Found initializer" "$d/gorvenna.log" || fail "the new log has no lines of its own"
"$exe" --seconds 1 --data-dir "$d" > /dev/null 2>&1 || fail "a third launch failed"
! grep -q "marker of an earlier launch" "$d/gorvenna.log" "$d/gorvenna.log.1" || fail "the log keeps more than two launches"

# A lock path that is not a file of its own stops the launch with status 2, naming it, and writes nothing
# through it: a link to the save leaves the save whole, a dangling link makes nothing, a directory stays.
money="$(pref "$d" money)"
check_refused() {  # what it is, expected wording
  local status=0
  "$exe" --seconds 2 --data-dir "$d" --summary-json "$dir/refused.json" > /dev/null 2> "$dir/refused.err" || status=$?
  [ "$status" = 2 ] || fail "a lock path that is $1 gave status $status, expected 2"
  grep -q "the lock file \"$d/gorvenna.lock\" is $2, not a file of its own" "$dir/refused.err" ||
    fail "the refusal of $1 does not name it: $(cat "$dir/refused.err")"
  [ ! -e "$dir/refused.json" ] || fail "the game ran with a lock path that is $1"
  rm -rf "$d/gorvenna.lock"
}
rm -f "$d/gorvenna.lock"
ln -s preferences.sqlite "$d/gorvenna.lock"
check_refused "a link to the save" "a symbolic link"
[ "$(pref "$d" money)" = "$money" ] || fail "the save was written through the link: money $(pref "$d" money), was $money"
ln -s "$dir/elsewhere/made" "$d/gorvenna.lock"
mkdir -p "$dir/elsewhere"
check_refused "a dangling link" "a symbolic link"
[ ! -e "$dir/elsewhere/made" ] || fail "a dangling lock link made its target"
mkdir "$d/gorvenna.lock"
check_refused "a directory" "a directory"
ln "$d/preferences.sqlite" "$d/gorvenna.lock"
check_refused "a second name of the save" "a file with other hard links"
[ "$(pref "$d" money)" = "$money" ] || fail "the save was emptied through its second name"

# A directory where no lock file can be made (read-only to the player, its save and log still writable)
# plays on unlocked, with the warning on stderr and in the log. Its saves fail (the save's journal cannot be
# made there either), which the exit says. Without write permission the directory is read-only to its owner;
# as root the player is another user, for whom it is read-only the same way.
"$exe" --seconds 1 --data-dir "$dir/ro" > /dev/null 2>&1 || fail "the first launch on $dir/ro failed"
rm -f "$dir/ro/gorvenna.lock"
mkdir "$dir/out"
open_to_player "$dir/out"
chmod 666 "$dir/ro/preferences.sqlite" "$dir/ro/gorvenna.log"
chmod 555 "$dir/ro"
status=0
as_player "$exe" --seconds 2 --data-dir "$dir/ro" --summary-json "$dir/out/ro.json" > /dev/null 2> "$dir/ro.err" || status=$?
[ -e "$dir/out/ro.json" ] || fail "a directory without a lock file did not play: $(tail -3 "$dir/ro.err")"
warning="Cannot create the lock file \"$dir/ro/gorvenna.lock\""
grep -q "$warning" "$dir/ro.err" || fail "the unlocked game said nothing on stderr"
grep -q "$warning" "$dir/ro/gorvenna.log" || fail "the unlocked game's warning is not in its log"
[ "$status" = 1 ] || fail "a session that could not save exited with $status"
grep -q "this session's progress was not saved: \"$dir/ro/preferences.sqlite\": attempt to write a readonly database" "$dir/ro.err" ||
  fail "the exit does not name the save and the reason: $(tail -2 "$dir/ro.err")"

# In that read-only directory an existing lock file still keeps a second game out (its holder cannot write
# its id there, so it goes unnamed), and the log that cannot be moved aside is started afresh all the same.
# The lock file is made while the directory is open for a moment, and is read-only to the player.
chmod 755 "$dir/ro"
: > "$dir/ro/gorvenna.lock"
chmod 444 "$dir/ro/gorvenna.lock"
chmod 555 "$dir/ro"
as_player "$exe" --seconds 3000 --data-dir "$dir/ro" > /dev/null 2>&1 &
holder=$!
# The line comes once the holder has the lock; the log it replaces had none.
afresh="Cannot keep the previous log as \"$dir/ro/gorvenna.log.1\""
running_until "$holder" grep -q "$afresh" "$dir/ro/gorvenna.log" ||
  fail "the log that could not be moved aside was not started afresh with a line saying so"
! grep -q "Cannot create the lock file" "$dir/ro/gorvenna.log" || fail "the log of the unlocked session was kept"
status=0
as_player "$exe" --seconds 2 --data-dir "$dir/ro" > /dev/null 2> "$dir/ro2.err" || status=$?
kill -0 "$holder" 2> /dev/null || fail "the holder in the read-only directory ended too soon"
kill "$holder"; wait "$holder" 2> /dev/null || true
[ "$status" = 2 ] || fail "a second game in a read-only directory with a lock file gave status $status"
grep -q "the data directory \"$dir/ro\" is in use by an unknown process that holds its lock; close it first" "$dir/ro2.err" ||
  fail "the second game in the read-only directory was not refused by name: $(tail -2 "$dir/ro2.err")"

# A lock file there that the player cannot open is said as such, not as one that cannot be made.
chmod 000 "$dir/ro/gorvenna.lock"
as_player "$exe" --seconds 1 --data-dir "$dir/ro" > /dev/null 2> "$dir/ro3.err" || true
grep -q "Cannot open the lock file \"$dir/ro/gorvenna.lock\" (Permission denied)" "$dir/ro3.err" ||
  fail "a lock file that cannot be opened was not said so: $(grep lock "$dir/ro3.err")"
