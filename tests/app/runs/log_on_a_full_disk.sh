#!/usr/bin/env bash
# A log that cannot be written says so: on a full disk (here a file-size limit, which fails writes the same
# way and needs no root) the first failed write of gorvenna.log is said once on stderr, naming the file and
# the error, and the session's lines go on there. The save fails as any save on a full disk does: logged,
# kept in memory, and the exit names the save while the save on disk keeps what it had.
source "$(dirname "$0")/../headless_lib.sh" "$@"
d="$dir/full"
"$exe" --seconds 1 --data-dir "$d" > /dev/null 2>&1 || fail "the first launch failed"
sqlite3 "$d/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 4321)"
# Files may not grow past 4 KB; stderr goes through a pipe, which the limit does not reach. Past the first
# save (10 s after the game scene starts).
( trap '' XFSZ; ulimit -f 4; status=0
  timeout 120 "$exe" --seconds 13 --data-dir "$d" > /dev/null || status=$?
  echo "exit status $status" >&2 ) 2>&1 | cat > "$dir/full.err"
why="[DATA] Cannot write the log file \"$d/gorvenna.log\" (File too large); this session logs to stderr only"
[ "$(grep -cxF -- "E $why" "$dir/full.err")" = 1 ] || fail "the failed log is not said once: $(grep -F Cannot "$dir/full.err")"
[ -s "$d/gorvenna.log" ] || fail "the log holds nothing of what was written before the disk was full"
! grep -qF "Cannot write the log file" "$d/gorvenna.log" || fail "the failed log was said through the log"
grep -q 'Saving preferences to .* failed' "$dir/full.err" || fail "the session's lines after the failure are not on stderr"
grep -qxF "exit status 1" "$dir/full.err" || fail "a session whose saves failed did not exit with 1: $(tail -1 "$dir/full.err")"
grep -qF "this session's progress was not saved: \"$d/preferences.sqlite\"" "$dir/full.err" || fail "the exit does not name the save"
[ "$(pref "$d" money)" = 4321 ] || fail "the save on disk changed: money $(pref "$d" money)"
