#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Same seed, script and assets: same summary (wall time aside).
printf '0.5 pause\n1.5 resume\n2.5 quit\n' > "$dir/script.txt"
for run in x y; do
  "$exe" --seconds 5 --data-dir "$dir/$run" --seed 3 --script "$dir/script.txt" --summary-json "$dir/$run.json" > /dev/null
  grep -v wallSeconds "$dir/$run.json" > "$dir/$run.cmp"
done
cmp -s "$dir/x.cmp" "$dir/y.cmp" || fail "two identical runs differ"
grep -q '"frames": 90' "$dir/x.json" || fail "paused second should run no frames, quit at 2.5 s"
