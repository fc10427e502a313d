#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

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

# Start-up order: floor 0's mall sets itself up after the game has started on the loaded floor.
log="$dir/a/gorvenna.log"
loaded=$(grep -n '\[FLOORS\] Loaded: Floor0' "$log" | head -1 | cut -d: -f1)
first=$(grep -n '\[SEQ\] First floor loaded' "$log" | head -1 | cut -d: -f1)
mall=$(grep -n '\[SEQ\] Mall Initialized' "$log" | head -1 | cut -d: -f1)
[ -n "$mall" ] && [ "$loaded" -lt "$first" ] && [ "$first" -lt "$mall" ] || fail "floor 0's mall set up out of order"
