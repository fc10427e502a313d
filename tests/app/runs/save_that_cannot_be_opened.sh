#!/usr/bin/env bash
# A save that is there but cannot be opened (another owner's, a link into a folder that is not there, a hot
# journal the player may not read, or something other than a journal at the journal's name) stops the launch
# before play with status 2 and a line naming it, and is left as it was: never moved aside, never played as a
# new player's, and a pipe never holds up the launch. A first launch stopped while it made the save is a new
# player's.
source "$(dirname "$0")/../headless_lib.sh" "$@"
"$exe" --seconds 1 --data-dir "$dir/base" > /dev/null 2>&1 || fail "the first launch failed"
sqlite3 "$dir/base/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 4321)"
rm -f "$dir/base/gorvenna.log"* "$dir/base/gorvenna.lock"
fresh() { rm -rf "$dir/$1"; cp -r "$dir/base" "$dir/$1"; open_to_player "$dir/$1"; }
# state NAME: what is in $dir/NAME besides the lock and the log: each entry's kind, mode, owner, link target
# and bytes.
state() {
  (cd "$dir/$1" && find . ! -name 'gorvenna.lo*' ! -name . -printf '%p %y %m %U %l\n' | sort &&
    find . -type f ! -name 'gorvenna.lo*' -exec md5sum {} + 2> /dev/null | sort) || true
}
# refused NAME STATUS REASON: the launch on $dir/NAME stopped before play, naming the save and REASON.
refused() {
  [ "$2" = 2 ] || fail "$1: the launch exited with $2, expected 2: $(tail -2 "$dir/$1.err")"
  grep -qF "gorvenna-headless: the save \"$dir/$1/preferences.sqlite\" cannot be opened (" "$dir/$1.err" ||
    fail "$1: the refusal does not name the save: $(tail -2 "$dir/$1.err")"
  grep -F "cannot be opened (" "$dir/$1.err" | grep -qF -- "$3" || fail "$1: the refusal does not say '$3': $(tail -1 "$dir/$1.err")"
  [ ! -e "$dir/$1.json" ] || fail "$1: the game played on a save it could not open"
  [ "$(state "$1")" = "$4" ] || fail "$1: the data directory changed: $(diff <(echo "$4") <(state "$1"))"
  ! ls "$dir/$1" | grep -q corrupt || fail "$1: the save was moved aside"
}
# launch NAME [as_player]: a short run on $dir/NAME; its status in $status.
launch() {
  status=0
  ${2:-} timeout 60 "$exe" --seconds 3 --data-dir "$dir/$1" --summary-json "$dir/$1.json" > /dev/null 2> "$dir/$1.err" ||
    status=$?
}
# shut_out FILE: FILE becomes another user's, mode 600 (root's when the tests run as root, when the player
# is nobody; else the player's own with no permissions at all).
shut_out() { if [ "$(id -u)" = 0 ]; then chown 0:0 "$1"; chmod 600 "$1"; else chmod 000 "$1"; fi; }

# The save another user's (one launch under sudo leaves this).
fresh owner
shut_out "$dir/owner/preferences.sqlite"
before="$(state owner)"
launch owner as_player
refused owner "$status" "Permission denied" "$before"
chmod 644 "$dir/owner/preferences.sqlite"
[ "$(pref "$dir/owner" money)" = 4321 ] || fail "owner: the save lost its money"

# The save a link into a folder that is not there (a drive not mounted yet): nothing is made through it, and
# once the drive is back the stored game plays.
fresh drive
rm "$dir/drive/preferences.sqlite"
ln -s "$dir/mnt/gorvenna/preferences.sqlite" "$dir/drive/preferences.sqlite"
before="$(state drive)"
launch drive
refused drive "$status" "it is a symbolic link to \"$dir/mnt/gorvenna/preferences.sqlite\", which is not there" "$before"
[ ! -e "$dir/mnt" ] || fail "drive: the missing folder was made"
mkdir -p "$dir/mnt/gorvenna"
cp "$dir/base/preferences.sqlite" "$dir/mnt/gorvenna/"
launch drive
[ "$status" = 0 ] || fail "drive: the launch with the drive back failed: $(tail -2 "$dir/drive.err")"
[ "$(value "$dir/drive.json" game.cash)" = 4321 ] || fail "drive: the stored game did not play: $(value "$dir/drive.json" game.cash)"
[ -L "$dir/drive/preferences.sqlite" ] || fail "drive: the link was replaced"

# A hot journal the player may not read: a writer killed mid-transaction, its journal another user's.
fresh journal
save="$dir/journal/preferences.sqlite"
sqlite3 "$save" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
  INSERT INTO prefs(key, type, sval) SELECT 'pad' || i, 2, printf('%.200c', 'o') FROM n"
mkfifo "$dir/writer.fifo"
sqlite3 "$save" < "$dir/writer.fifo" > /dev/null 2>&1 &
writer=$!
exec 4> "$dir/writer.fifo"
# Its tiny cache forces changed pages into the save before COMMIT; `.shell` runs once the update is done.
echo "PRAGMA cache_size=2; BEGIN; UPDATE prefs SET sval = 'half written' WHERE key LIKE 'pad%';" >&4
echo ".shell touch '$dir/updated'" >&4
for _ in $(seq 600); do [ -e "$dir/updated" ] && break; sleep 0.05; done
[ -e "$dir/updated" ] || fail "journal: the writer never finished its update"
kill -9 "$writer"; wait "$writer" 2> /dev/null || true; exec 4>&-
[ -s "$save-journal" ] || fail "journal: the killed writer left no journal"
shut_out "$save-journal"
before="$(state journal)"
launch journal as_player
refused journal "$status" "its journal \"$save-journal\" cannot be opened (Permission denied)" "$before"
chmod 644 "$save-journal"
launch journal
[ "$status" = 0 ] || fail "journal: the launch with the journal readable failed: $(tail -2 "$dir/journal.err")"
[ "$(value "$dir/journal.json" game.cash)" = 4321 ] || fail "journal: the stored game did not play"
[ "$(pref "$dir/journal" pad7)" = "$(printf 'o%.0s' $(seq 200))" ] ||
  fail "journal: the half-written save was not rolled back"

# A link, a folder or a pipe at the journal's name.
for kind in link folder pipe; do
  run="journal-$kind"
  fresh "$run"
  case "$kind" in
    link) ln -s preferences.sqlite "$dir/$run/preferences.sqlite-journal"; what="a symbolic link" ;;
    folder) mkdir -p "$dir/$run/preferences.sqlite-journal/inside"; what="a directory" ;;
    pipe) mkfifo "$dir/$run/preferences.sqlite-journal"; what="a named pipe" ;;
  esac
  before="$(state "$run")"
  launch "$run"
  [ "$status" != 124 ] || fail "$run: the launch hung"
  refused "$run" "$status" "its journal \"$dir/$run/preferences.sqlite-journal\" is $what, not a file of its own" "$before"
done

# A first launch stopped while it made the save: an empty save with its journal plays as a new player's.
mkdir -p "$dir/first"
: > "$dir/first/preferences.sqlite"
printf '\xd9\xd5\x05\xf9\x20\xa1\x63\xd7' > "$dir/first/preferences.sqlite-journal"
head -c 504 /dev/zero >> "$dir/first/preferences.sqlite-journal"
launch first
[ "$status" = 0 ] || fail "first: the launch failed: $(tail -2 "$dir/first.err")"
[ "$(value "$dir/first.json" game.initialized)" = True ] || fail "first: the game did not play"
! grep -q "unusable" "$dir/first.err" || fail "first: the empty save was called unusable"
! ls "$dir/first" | grep -q corrupt || fail "first: an empty copy was kept"
[ ! -e "$dir/first/preferences.sqlite-journal" ] || fail "first: the journal is still there"
