#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Floor 1's gym, opened remotely after the spa's corridor, with the player on floor 1 by F: gym customers
# arrive and work out on the treadmills, which need no items, and pay for it within 90 s.
printf '4 key_down F\n4.1 key_up F\n' > "$dir/floor1.txt"
printf '{"InstantUnlockSites": "Corridor_Spa;Corridor_Gym"}' > "$dir/gym.json"
"$exe" --seconds 90 --data-dir "$dir/gy" --seed 5 --debug-keys --script "$dir/floor1.txt" --remote-config "$dir/gym.json" \
  --summary-json "$dir/gy.json" > /dev/null 2>&1
[ "$(value "$dir/gy.json" floors.sites)" = "Corridor_Spa:built,Corridor_Gym:built,Idle_Poolside:shown" ] ||
  fail "floor 1's corridors not opened remotely: $(value "$dir/gy.json" floors.sites)"
[ "$(value "$dir/gy.json" gym.workouts)" -ge 1 ] || fail "no gym workout was paid within 90 s"
[ "$(value "$dir/gy.json" game.cash)" -gt 0 ] || fail "the gym's workouts raised no cash"
