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
echo "headless runs: ok"
