#!/usr/bin/env bash
# The headless executable: boots the first scene, keeps preferences across runs, repeats itself exactly.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --seconds 3 --data-dir "$dir/a" --seed 7 --summary-json "$dir/one.json" > "$dir/one.txt"
"$exe" --seconds 3 --data-dir "$dir/a" --seed 7 --summary-json "$dir/two.json" > "$dir/two.txt"
grep -q '"demo.runs": "1"' "$dir/one.json" || fail "first run not counted"
grep -q '"demo.runs": "2"' "$dir/two.json" || fail "preference not read back on the second run"
grep -q '^frames: 180$' "$dir/one.txt" || fail "expected 180 frames"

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
echo "headless runs: ok"
