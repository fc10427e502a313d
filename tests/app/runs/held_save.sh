#!/usr/bin/env bash
# A save that another program holds at launch (an exclusive lock: not even a read gets through) is waited for,
# up to 5 s: let go within that, the session plays the stored game; still held, the launch stops before play
# with status 2, naming the save, and leaves it as it was. A stored game is never played as a new player's.
source "$(dirname "$0")/../headless_lib.sh" "$@"
d="$dir/d"
"$exe" --seconds 2 --data-dir "$d" > /dev/null 2>&1 || fail "the first launch failed"
sqlite3 "$d/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 4321)"
save="$d/preferences.sqlite"
waiting="waiting for the save held by another program"

# The other program takes the save's exclusive lock: not even a read gets through.
hold() { hold_save "$save" "BEGIN EXCLUSIVE;"; }

# Held from before the launch until the game has said it waits, and a second longer (it tries again every
# tenth of a second): the game waits and plays 4321. Let go on the game's word, not after a fixed time, so a
# slow start on a busy machine cannot use up the game's 5 s.
hold
"$exe" --seconds 5 --data-dir "$d" --summary-json "$dir/waited.json" > /dev/null 2> "$dir/waited.err" &
game=$!
running_until "$game" grep -qs "$waiting" "$dir/waited.err" || true
sleep 1
let_go_save
wait "$game" || fail "the launch that waited for the save failed: $(tail -3 "$dir/waited.err")"
[ "$(grep -c "$waiting" "$d/gorvenna.log")" = 1 ] || fail "the wait was not said once: $(grep PREFS "$d/gorvenna.log")"
[ "$(value "$dir/waited.json" game.cash)" = 4321 ] || fail "the session after the wait shows $(value "$dir/waited.json" game.cash), not the stored 4321"
[ "$(pref "$d" money)" = 4321 ] || fail "the session after the wait saved money $(pref "$d" money)"

# Held past the wait: refused before play, status 2, the save byte for byte as it was and nothing moved aside.
before="$(md5sum < "$save")"
hold
status=0
"$exe" --seconds 2 --data-dir "$d" --summary-json "$dir/refused.json" > /dev/null 2> "$dir/refused.err" || status=$?
let_go_save
[ "$status" = 2 ] || fail "a launch on a save held past the wait exited with $status, expected 2"
grep -q "gorvenna-headless: the save \"$save\" is held by another program; close it and launch again" "$dir/refused.err" ||
  fail "the refusal does not name the save: $(tail -3 "$dir/refused.err")"
grep -q "$waiting" "$dir/refused.err" || fail "the refused launch did not say it waited"
[ ! -e "$dir/refused.json" ] || fail "the game played on a save it could not read"
[ "$(md5sum < "$save")" = "$before" ] || fail "the refused launch changed the save"
[ -z "$(find "$d" -name '*.corrupt-*')" ] || fail "a held save was moved aside as unusable"

# Once let go, the next launch plays the stored game.
"$exe" --seconds 5 --data-dir "$d" --summary-json "$dir/after.json" > /dev/null 2>&1 || fail "the launch after the holder let go failed"
[ "$(value "$dir/after.json" game.cash)" = 4321 ] || fail "the launch after the holder let go shows $(value "$dir/after.json" game.cash)"
