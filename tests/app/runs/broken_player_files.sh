#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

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
