#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The HUD's customer count follows the floor the player is on: with every venue corridor built at set-up,
# the count equals the venues' own on floor 0 and, after the debug key F has switched floors, on floors 1
# and 2 (one press a floor, from 5 s on, once the game manager has started).
printf '{"InstantUnlockSites": "Corridor_Market;Corridor_GameCenter;Idle_Corner;Corridor_Spa;Corridor_Gym;Idle_Poolside;Corridor_ConcertHall;Idle_Rooftop"}' > "$dir/rc.json"
for floor in 0 1 2; do
  : > "$dir/keys$floor.txt"
  for ((i = 0; i < floor; i++)); do printf '%d key_down F\n%d.1 key_up F\n' $((5 + 4 * i)) $((5 + 4 * i)) >> "$dir/keys$floor.txt"; done
  "$exe" --seconds 40 --debug-keys --data-dir "$dir/d$floor" --remote-config "$dir/rc.json" --script "$dir/keys$floor.txt" \
    --summary-json "$dir/o$floor.json" > /dev/null 2>&1
  [ "$(value "$dir/o$floor.json" floors.active)" = "$floor" ] || fail "the run did not reach floor $floor"
  hud="$(value "$dir/o$floor.json" hud.customers)"; venues="$(value "$dir/o$floor.json" venues.customers)"
  [ "$venues" -gt 0 ] || fail "floor $floor has no customers to count"
  [ "$hud" = "$venues" ] || fail "floor $floor: the HUD counts $hud customers, the venues hold $venues"
done
