#!/usr/bin/env bash
# Glide under rapid taps: a tap every 0.15 s keeps the bird rising until it meets the ceiling at the top of
# the view, which ends the run like the ground does ("I False", the playing flag at the crash), well
# inside a minute of play.
source "$(dirname "$0")/../headless_lib.sh" "$@"
awk 'BEGIN { print "8 pointer_down 540 810"; print "8.1 pointer_up 540 810";
  for (t = 10; t < 68; t += 0.15) printf "%.2f pointer_down 540 1300\n%.2f pointer_up 540 1300\n", t, t + 0.05 }' > "$dir/taps.txt"
"$exe" --seconds 68 --data-dir "$dir/g" --seed 3 --debug-keys --minigame Glide --script "$dir/taps.txt" \
  --summary-json "$dir/g.json" > /dev/null 2>&1
grep -q '^I False$' "$dir/g/gorvenna.log" || fail "rapid taps kept the bird flying: no crash within a minute"
