#!/usr/bin/env bash
# The headless executable: boots the first scene, keeps preferences across runs, repeats itself exactly.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Boot, splash (remote configuration waited for at most 5 s), game scene, floor 0, first periodic save.
"$exe" --seconds 16 --data-dir "$dir/a" --seed 7 --summary-json "$dir/one.json" > "$dir/one.txt"
"$exe" --seconds 16 --data-dir "$dir/a" --seed 7 --summary-json "$dir/two.json" > "$dir/two.txt"
grep -q '^frames: 960$' "$dir/one.txt" || fail "expected 960 frames"
grep -q '"game.floorLoaded": "Floor0"' "$dir/one.json" || fail "floor 0 not loaded"
grep -q '"game.initialized": "True"' "$dir/one.json" || fail "game not initialized"
grep -q '"game.savedMoney": "0"' "$dir/one.json" || fail "money not saved"
grep -q '"game.returningPlayer": "False"' "$dir/one.json" || fail "first run should be a new player"
grep -q '"game.returningPlayer": "True"' "$dir/two.json" || fail "save not read back on the second run"
grep -q '\[SEQ\] First floor loaded' "$dir/a/gorvenna.log" || fail "no first-floor line in the log"

# The service layer starts every module once, and the sessions reach the analytics journal.
"$exe" --seconds 10 --data-dir "$dir/s" > /dev/null 2>&1
[ "$(grep -c 'All modules are initialized. Module Count: 8' "$dir/s/gorvenna.log")" = 1 ] || fail "modules not all started once"
"$exe" --seconds 2 --data-dir "$dir/s" > /dev/null 2>&1
grep -q '"event":"NewSession".*"sessionCount":"1"' "$dir/s/analytics.jsonl" || fail "first session not reported"
grep -q '"event":"NewSession".*"sessionCount":"2"' "$dir/s/analytics.jsonl" || fail "second session not counted"

# Same seed, script and assets: same summary (wall time aside).
printf '0.5 pause\n1.5 resume\n2.5 quit\n' > "$dir/script.txt"
for run in x y; do
  "$exe" --seconds 5 --data-dir "$dir/$run" --seed 3 --script "$dir/script.txt" --summary-json "$dir/$run.json" > /dev/null
  grep -v wallSeconds "$dir/$run.json" > "$dir/$run.cmp"
done
cmp -s "$dir/x.cmp" "$dir/y.cmp" || fail "two identical runs differ"
grep -q '"frames": 90' "$dir/x.json" || fail "paused second should run no frames, quit at 2.5 s"

# Bad input is refused with a clear message.
printf '1 fly\n' > "$dir/bad.txt"
if "$exe" --script "$dir/bad.txt" --data-dir "$dir/b" 2> "$dir/err.txt"; then fail "bad script accepted"; fi
grep -q "unknown command 'fly'" "$dir/err.txt" || fail "bad script message"
# The layer table is read before any scene; a broken one stops the launch and names the file.
mkdir -p "$dir/broken-assets"
printf '{"layers": {' > "$dir/broken-assets/layers.json"
if "$exe" --assets "$dir/broken-assets" --data-dir "$dir/l" 2> "$dir/err.txt"; then fail "broken layer table accepted"; fi
grep -q "layer table $dir/broken-assets/layers.json: is not valid JSON" "$dir/err.txt" || fail "broken layer table message"
# The floors' debug key F switches to the next floor; exactly one floor stays loaded.
printf '4 key_down F\n4.1 key_up F\n' > "$dir/floor1.txt"
"$exe" --seconds 6 --data-dir "$dir/f" --seed 5 --debug-keys --script "$dir/floor1.txt" --summary-json "$dir/f1.json" > /dev/null
grep -q '"floors.active": "1"' "$dir/f1.json" || fail "F did not switch to floor 1"
grep -q '"floors.activeScene": "Floor1"' "$dir/f1.json" || fail "floor 1 is not the active floor"
grep -q '"floors.loaded": "1"' "$dir/f1.json" || fail "more or less than one floor loaded after a switch"
printf '4 key_down F\n4.1 key_up F\n5 key_down F\n5.1 key_up F\n6 key_down F\n6.1 key_up F\n7 key_down F\n7.1 key_up F\n' > "$dir/floors.txt"
"$exe" --seconds 8 --data-dir "$dir/g" --seed 5 --debug-keys --script "$dir/floors.txt" --summary-json "$dir/f4.json" > /dev/null
grep -q '"floors.active": "1"' "$dir/f4.json" || fail "four switches over three floors should end on floor 1"
grep -q '"floors.loaded": "1"' "$dir/f4.json" || fail "more or less than one floor loaded after four switches"

# Start-up order: floor 0's mall sets itself up after the game has started on the loaded floor.
log="$dir/a/gorvenna.log"
loaded=$(grep -n '\[FLOORS\] Loaded: Floor0' "$log" | head -1 | cut -d: -f1)
first=$(grep -n '\[SEQ\] First floor loaded' "$log" | head -1 | cut -d: -f1)
mall=$(grep -n '\[SEQ\] Mall Initialized' "$log" | head -1 | cut -d: -f1)
[ -n "$mall" ] && [ "$loaded" -lt "$first" ] && [ "$first" -lt "$mall" ] || fail "floor 0's mall set up out of order"

# The player's own broken files degrade: a malformed remote-config.json and an unopenable journal are
# logged and the game runs; a broken file named with --remote-config stops the run.
mkdir -p "$dir/r/analytics.jsonl"
printf '{"ShowTutorial": tr' > "$dir/r/remote-config.json"
"$exe" --seconds 4 --data-dir "$dir/r" --summary-json "$dir/r.json" > /dev/null 2>&1 || fail "broken data-directory files stopped the run"
grep -q '"game.initialized": "True"' "$dir/r.json" || fail "game not initialized with broken data-directory files"
grep -q 'remote-config.json" is not valid JSON' "$dir/r/gorvenna.log" || fail "broken remote-config.json not logged"
[ "$(grep -c 'Cannot open the analytics journal' "$dir/r/gorvenna.log")" = 1 ] || fail "journal error not logged once"
if "$exe" --seconds 1 --data-dir "$dir/r2" --remote-config "$dir/r/remote-config.json" 2> "$dir/err2.txt"; then
  fail "a broken --remote-config file was accepted"
fi
grep -q -- '--remote-config: ' "$dir/err2.txt" || fail "broken --remote-config message"

# A remote-configuration backend slower than the 60 s fetch time-out: the fetch fails at the time-out.
"$exe" --seconds 62 --data-dir "$dir/t" --remote-config-backend latency=70 > /dev/null 2>&1
grep -q '\[PELK\]\[REMOTE\] Fetch task faulted with: Fetch timed out after 60 s\.' "$dir/t/gorvenna.log" || fail "no fetch time-out"
# The floors window (debug key E) enters an unlocked floor behind its fade and leaves no window open.
mkdir -p "$dir/w"
"$exe" --seconds 1 --data-dir "$dir/w" > /dev/null 2>&1
sqlite3 "$dir/w/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 5000), ('floor-floor-1-unlocked', 0, 1);"
printf '5 key_down E\n5.1 key_up E\n5.6 pointer_down 830 1040\n5.7 pointer_up 830 1040\n' > "$dir/floorswin.txt"
"$exe" --seconds 5.5 --data-dir "$dir/w" --seed 5 --debug-keys --script "$dir/floorswin.txt" --summary-json "$dir/w1.json" > /dev/null 2>&1
grep -q '"ui.popups": "FloorsControllerUI"' "$dir/w1.json" || fail "E did not open the floors window"
grep -q '"floors.rows": "Selected,Selectable,NotSelectable"' "$dir/w1.json" || fail "floors window rows"
"$exe" --seconds 9 --data-dir "$dir/w" --seed 5 --debug-keys --script "$dir/floorswin.txt" --summary-json "$dir/w2.json" > /dev/null 2>&1
grep -q '"floors.active": "1"' "$dir/w2.json" || fail "the floors window did not enter floor 1"
grep -q '"ui.popups": ""' "$dir/w2.json" || fail "a window is left open after a floor switch"

# Quests and settings open from the HUD's buttons (screen points in screen-points.md). Until those
# buttons are on the game scene the runs below are prepared but not checked.
if grep -q '"QuestsController"' "$(dirname "$0")/../../assets/scenes/Game.json" 2>/dev/null && [ -n "${HUD_QUESTS_POINT:-}" ]; then
  mkdir -p "$dir/q"
  "$exe" --seconds 1 --data-dir "$dir/q" > /dev/null 2>&1
  sqlite3 "$dir/q/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 5000), ('TutorialArrowShown', 0, 1);"
  printf "5 pointer_down $HUD_QUESTS_POINT\n5.1 pointer_up $HUD_QUESTS_POINT\n6 pointer_down 860 1320\n6.05 pointer_up 860 1320\n6.1 pointer_down 860 1320\n6.15 pointer_up 860 1320\n7 pointer_down 940 1630\n7.1 pointer_up 940 1630\n" > "$dir/quests.txt"
  "$exe" --seconds 8 --data-dir "$dir/q" --seed 5 --script "$dir/quests.txt" --summary-json "$dir/q.json" > /dev/null 2>&1
  grep -q '"game.cash": "5200"' "$dir/q.json" || fail "the quest reward was not paid exactly once"
  grep -q '"quests.badge": "0"' "$dir/q.json" || fail "quest badge not cleared"
  grep -q '"ui.popups": ""' "$dir/q.json" || fail "quests window left open"
fi
if [ -n "${HUD_SETTINGS_POINT:-}" ]; then
  printf "5 pointer_down $HUD_SETTINGS_POINT\n5.1 pointer_up $HUD_SETTINGS_POINT\n6 pointer_down 740 1160\n6.1 pointer_up 740 1160\n" > "$dir/settings.txt"
  "$exe" --seconds 7 --data-dir "$dir/st" --seed 5 --script "$dir/settings.txt" > /dev/null 2>&1
  [ "$(sqlite3 "$dir/st/preferences.sqlite" "SELECT ival FROM prefs WHERE key='musicState'")" = 0 ] || fail "music not switched off"
fi
echo "headless runs: ok"
