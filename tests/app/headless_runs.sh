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
# A broken first scene ends the run with an error, never with a half-loaded world.
cp -r "$(dirname "$0")/../../assets" "$dir/broken-assets"
for broken in '{"objects": [{"name": 5}]}' '{"objects": [{"name": "B", "children": [{"template": "Nowhere/Missing"}]}]}'; do
  printf '%s' "$broken" > "$dir/broken-assets/scenes/Boot.json"
  rm -rf "$dir/c"
  if "$exe" --seconds 1 --assets "$dir/broken-assets" --data-dir "$dir/c" > /dev/null 2> "$dir/err.txt"; then fail "broken first scene accepted: $broken"; fi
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
echo "headless runs: ok"
