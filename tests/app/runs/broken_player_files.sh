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

# A remote-config.json nested a hundred thousand deep is a broken file like any other: logged, and the game
# plays on without remote values (walking it once overflowed the stack at start-up).
mkdir -p "$dir/deep"
{ printf '{"ShowTutorial": true, "Deep": '; head -c 100000 /dev/zero | tr '\0' '['; head -c 100000 /dev/zero | tr '\0' ']'; printf '}'; } > "$dir/deep/remote-config.json"
"$exe" --seconds 4 --data-dir "$dir/deep" --summary-json "$dir/deep.json" > /dev/null 2>&1 || fail "a deeply nested remote-config.json stopped the run"
[ "$(value "$dir/deep.json" game.initialized)" = True ] || fail "game not initialized with a deeply nested remote-config.json"
grep -q 'remote-config.json" is not valid JSON: nested deeper than 64 levels; the fetch finds no remote keys.' "$dir/deep/gorvenna.log" ||
  fail "the deeply nested remote-config.json was not logged as broken"

# A preferences file emptied to zero bytes is moved aside with a line, not read as a new player; a log file
# that cannot be made is said on stderr.
mkdir -p "$dir/z/gorvenna.log"
: > "$dir/z/preferences.sqlite"
"$exe" --seconds 2 --data-dir "$dir/z" > /dev/null 2> "$dir/z.err" || fail "an empty preferences file stopped the run"
grep -q 'preferences.sqlite" is unusable (the file is empty); moved it to ' "$dir/z.err" || fail "the empty preferences file was not reported"
ls "$dir/z" | grep -q '^preferences.sqlite.corrupt-' || fail "the empty preferences file was not moved aside"
grep -q "Cannot open the log file \"$dir/z/gorvenna.log\"" "$dir/z.err" || fail "a log file that cannot be made was not reported"
