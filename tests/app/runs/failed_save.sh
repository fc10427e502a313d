#!/usr/bin/env bash
# A save that fails is never reported as success: the player is told once that progress cannot be saved,
# each failure is logged, and the run exits non-zero naming the save and the reason, while the save on disk
# keeps what it had. Shown for a save held by another program and for one read-only to the player.
source "$(dirname "$0")/../headless_lib.sh" "$@"

# first_launch DIR: a save with money in it.
first_launch() {
  "$exe" --seconds 2 --data-dir "$1" > /dev/null 2>&1 || fail "the first launch on $1 failed"
  sqlite3 "$1/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 4321)"
}
# A script that looks at the toasts after the game's first failed save (10 s after the game scene starts, near
# 13 s) and after its second, by when the first toast has gone.
printf '16 summary %s\n26 summary %s\n' "$dir/out/first.json" "$dir/out/second.json" > "$dir/toasts.txt"
mkdir "$dir/out"

# check_unsaved DIR REASON MESSAGE STATUS STDERR: the run's exit, its lines and the toast it showed once.
check_unsaved() {
  local d="$1" reason="$2" message="$3" status="$4" err="$5"
  [ "$status" = 1 ] || fail "a session whose saves failed exited with $status"
  grep -q "this session's progress was not saved: \"$d/preferences.sqlite\": $reason" "$err" ||
    fail "the exit does not name the save and the reason: $(tail -2 "$err")"
  [ "$(grep -c "Saving preferences to \"$d/preferences.sqlite\" failed" "$d/gorvenna.log")" -ge 3 ] ||
    fail "not every failed save is in the log"
  [ "$(value "$dir/out/first.json" hud.toasts)" = "$message" ] ||
    fail "the player was not told: toasts \"$(value "$dir/out/first.json" hud.toasts)\""
  [ "$(value "$dir/out/second.json" hud.toasts)" = "" ] || fail "the player was told again at the next failed save"
  [ "$(pref "$d" money)" = 4321 ] || fail "the save on disk changed: money $(pref "$d" money)"
}

# Another program holds the save's write lock for the whole session.
d="$dir/held"
first_launch "$d"
hold_save "$d/preferences.sqlite" "BEGIN IMMEDIATE;"
status=0
"$exe" --seconds 28 --data-dir "$d" --script "$dir/toasts.txt" > /dev/null 2> "$dir/held.err" || status=$?
let_go_save
check_unsaved "$d" "database is locked" "进度无法保存：存档被其他程序占用" "$status" "$dir/held.err"

# The save is read-only to the player (the same as a read-only mount).
d="$dir/ro"
first_launch "$d"
open_to_player "$dir/out"
open_to_player "$d"
chown 0:0 "$d/preferences.sqlite" 2> /dev/null || true
chmod 444 "$d/preferences.sqlite"
status=0
as_player "$exe" --seconds 28 --data-dir "$d" --script "$dir/toasts.txt" > /dev/null 2> "$dir/ro.err" || status=$?
check_unsaved "$d" "attempt to write a readonly database" "进度无法保存：存档文件只读" "$status" "$dir/ro.err"

# Once the save can be written again, the next session saves and exits 0 with the earnings of the first.
chmod 644 "$d/preferences.sqlite"
"$exe" --seconds 12 --data-dir "$d" --summary-json "$dir/out/after.json" > /dev/null 2> "$dir/after.err" ||
  fail "a session with a writable save failed: $(tail -2 "$dir/after.err")"
[ "$(pref "$d" money)" = "$(value "$dir/out/after.json" game.cash)" ] || fail "the writable save did not keep the wallet"
