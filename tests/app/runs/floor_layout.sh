#!/usr/bin/env bash
# Floor 0 laid out for play: the walk from spawn to the grill and on to the first table passes no arcade
# machine and no store pad, and the market's corridor shows its price.
source "$(dirname "$0")/../headless_lib.sh" "$@"
# Spawn (0, 0) to the burger supply (-3, 3), three seconds there, then on to table 1 (-6, 7.7).
printf '4 joystick -0.707 0.707\n5.07 joystick 0 0\n8 joystick -0.538 0.843\n9.4 joystick 0 0\n' > "$dir/route.txt"
"$exe" --seconds 30 --data-dir "$dir/r" --seed 3 --script "$dir/route.txt" --summary-json "$dir/r.json" > /dev/null 2>&1
[ "$(value "$dir/r.json" minigames.visits)" = 0 ] || fail "the walk to the grill opened a mini-game"
[ "$(value "$dir/r.json" store.windows)" = 0 ] || fail "the walk to the grill opened the store"
[ "$(value "$dir/r.json" player.carrying)" -ge 1 ] || fail "the walk did not reach the grill: carrying $(value "$dir/r.json" player.carrying)"
[ "$(value "$dir/r.json" sites.Corridor_Market.label)" = 60 ] ||
  fail "a fresh floor 0's market corridor shows '$(value "$dir/r.json" sites.Corridor_Market.label)', not 60"
