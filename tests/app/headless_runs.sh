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
# A broken first scene ends the run with an error, never with a half-loaded world.
cp -r "$(dirname "$0")/../../assets" "$dir/broken-scene"
for broken in '{"objects": [{"name": 5}]}' '{"objects": [{"name": "B", "children": [{"template": "Nowhere/Missing"}]}]}'; do
  printf '%s' "$broken" > "$dir/broken-scene/scenes/Boot.json"
  rm -rf "$dir/c"
  if "$exe" --seconds 1 --assets "$dir/broken-scene" --data-dir "$dir/c" > /dev/null 2> "$dir/err.txt"; then fail "broken first scene accepted: $broken"; fi
  grep -q "the first scene could not be loaded" "$dir/err.txt" || fail "no error line for a broken first scene: $broken"
  grep -q "The first scene 'Boot' could not be loaded" "$dir/c/gorvenna.log" || fail "broken first scene not named in the log"
done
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

# The player: on floor 0 at spawn 1, the joystick walks it forward (away from the camera) for 1 s and right
# for 0.5 s; at acceleration 40 and top speed 4 it stops about 3.8 forward and 1.8 right of where it stood.
value() { sed -n "s/.*\"$2\": \"\\([^\"]*\\)\".*/\\1/p" "$1"; }
"$exe" --seconds 3.9 --data-dir "$dir/p0" --seed 2 --summary-json "$dir/p0.json" > /dev/null
printf '4   joystick 0 1\n5   joystick 0 0\n6   joystick 1 0\n6.5 joystick 0 0\n' > "$dir/walk.txt"
"$exe" --seconds 8 --data-dir "$dir/p1" --seed 2 --script "$dir/walk.txt" --summary-json "$dir/p1.json" > /dev/null
start="$(value "$dir/p0.json" player.position)"; end="$(value "$dir/p1.json" player.position)"
awk -v a="$start" -v b="$end" 'BEGIN { split(a, s, ","); split(b, e, ",");
  dx = e[1] - s[1]; dz = e[3] - s[3]; exit !(dx > 1.7 && dx < 1.9 && dz > 3.7 && dz < 3.9) }' ||
  fail "scripted walk went from $start to $end, expected about 1.8 right and 3.8 forward"
[ "$(value "$dir/p1.json" player.moving)" = False ] || fail "the player should stand after the stick is released"
[ "$(value "$dir/p1.json" player.maxSpeed)" = 4 ] || fail "fresh player max speed is not 4"
[ "$(value "$dir/p1.json" player.capacity)" = 5 ] || fail "fresh player capacity is not 5"
[ "$(value "$dir/p1.json" player.carrying)" = 0 ] || fail "fresh player carries something"
for id in Speed Stacking StackingSpeed; do
  [ "$(sqlite3 "$dir/p1/preferences.sqlite" "select ival from prefs where key='InfoDesk_$id'")" = 0 ] ||
    fail "InfoDesk_$id is not saved as 0 on a fresh run"
done
# Stored upgrade levels are read back, applied and kept: Speed 2 (+30 %), Stacking 1 (+20 % of 5).
sqlite3 "$dir/p1/preferences.sqlite" "update prefs set ival=2 where key='InfoDesk_Speed'; update prefs set ival=1 where key='InfoDesk_Stacking'"
"$exe" --seconds 3 --data-dir "$dir/p1" --seed 2 --summary-json "$dir/p2.json" > /dev/null
[ "$(value "$dir/p2.json" player.maxSpeed)" = 5.2 ] || fail "stored Speed level 2 should give max speed 5.2, got $(value "$dir/p2.json" player.maxSpeed)"
[ "$(value "$dir/p2.json" player.capacity)" = 6 ] || fail "stored Stacking level 1 should give capacity 6"
[ "$(sqlite3 "$dir/p1/preferences.sqlite" "select ival from prefs where key='InfoDesk_Speed'")" = 2 ] ||
  fail "stored Speed level not kept"
# A drag on the joystick area steers the player too (screen y grows upward): 1.4 s forward.
printf '3 pointer_down 540 900\n3.1 pointer_move 540 1000\n3.2 pointer_move 540 1100\n4.5 pointer_up 540 1100\n' > "$dir/drag.txt"
"$exe" --seconds 6 --data-dir "$dir/p3" --seed 2 --script "$dir/drag.txt" --summary-json "$dir/p3.json" > /dev/null 2>&1
awk -v b="$(value "$dir/p3.json" player.position)" 'BEGIN { split(b, e, ","); exit !(e[3] > 4.5 && e[1] > -0.1 && e[1] < 0.1) }' ||
  fail "a joystick drag did not walk the player forward: $(value "$dir/p3.json" player.position)"
# The moto arcade game (--minigame opens it as its machine would): start, ride straight into traffic until
# the crash, decline the revival, quit from the start panel and decline the multiplier. The floor comes
# back, each visit event is sent once and the wallet grows by exactly twice the run's score.
printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n9 pointer_down 540 1300\n15.5 pointer_up 540 1300\n16 pointer_down 540 610\n16.1 pointer_up 540 610\n17 pointer_down 540 600\n17.1 pointer_up 540 600\n19 pointer_down 540 540\n19.1 pointer_up 540 540\n' > "$dir/moto.txt"
"$exe" --seconds 24 --data-dir "$dir/m" --seed 0 --debug-keys --minigame Moto --script "$dir/moto.txt" --summary-json "$dir/m.json" > /dev/null 2>&1
[ "$(value "$dir/m.json" minigames.visits)" = 1 ] || fail "the moto visit did not open once"
[ "$(value "$dir/m.json" minigames.active)" = "" ] || fail "the moto scene is still loaded after the visit"
[ "$(value "$dir/m.json" floors.loaded)" = 1 ] || fail "the floor did not come back after the visit"
for ev in Open_Moto Played_Moto Close_Moto; do
  [ "$(grep -c "\"provider\":\"facebook\",\"event\":\"MiniGame_$ev\"" "$dir/m/analytics.jsonl")" = 1 ] || fail "MiniGame_$ev not sent once"
done
best="$(sqlite3 "$dir/m/preferences.sqlite" "select ival from prefs where key='MotoHighScore'")"
[ -n "$best" ] && [ "$best" -gt 0 ] || fail "no moto high score stored"
[ "$(value "$dir/m.json" game.cash)" = "$((best * 2))" ] || fail "the wallet should hold 2 x $best, got $(value "$dir/m.json" game.cash)"
[ "$(value "$dir/m.json" minigames.paid)" = "$((best * 2))" ] || fail "the visit paid $(value "$dir/m.json" minigames.paid), expected $((best * 2))"
# A machine whose scene is not in the build list is refused with an error line.
"$exe" --seconds 8 --data-dir "$dir/m2" --debug-keys --minigame Nowhere --summary-json "$dir/m2.json" > /dev/null 2>&1
grep -q "\[MINIGAMES\] Cannot open 'Nowhere'" "$dir/m2/gorvenna.log" || fail "an unknown mini-game was not refused"
[ "$(value "$dir/m2.json" floors.loaded)" = 1 ] || fail "a refused mini-game unloaded the floor"
echo "headless runs: ok"
