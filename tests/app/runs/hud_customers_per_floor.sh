#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The HUD's customer count is floor 0's mall, wherever the player is: with every venue corridor built at
# set-up, it equals the venues' own count on floor 0 at 29.9 s; the debug key F then goes to floor 1 at 30 s,
# floor 2 at 34 s and back to floor 0 at 38 s. On floors 1 and 2 (floor 0 not loaded) the HUD keeps the count
# it last read on floor 0, whatever their venues hold; back on floor 0 it follows floor 0's venues again.
printf '{"InstantUnlockSites": "Corridor_Market;Corridor_GameCenter;Idle_Corner;Corridor_Spa;Corridor_Gym;Idle_Poolside;Corridor_ConcertHall;Idle_Rooftop"}' > "$dir/rc.json"
{
  echo "29.9 summary $dir/floor0.json"
  for t in 30 34 38; do printf '%d key_down F\n%d.1 key_up F\n' "$t" "$t"; done
  echo "30.5 summary $dir/floor1_early.json"
  echo "33.9 summary $dir/floor1.json"
  echo "37.9 summary $dir/floor2.json"
} > "$dir/keys.txt"
"$exe" --seconds 45 --debug-keys --data-dir "$dir/d" --remote-config "$dir/rc.json" --script "$dir/keys.txt" \
  --summary-json "$dir/back.json" > /dev/null 2>&1

check_floor() { [ "$(value "$1" floors.active)" = "$2" ] || fail "$(basename "$1"): the run is not on floor $2"; }
check_floor "$dir/floor0.json" 0
check_floor "$dir/floor1.json" 1
check_floor "$dir/floor2.json" 2
check_floor "$dir/back.json" 0

first="$(value "$dir/floor0.json" hud.customers)"
[ "$first" -gt 0 ] || fail "floor 0 has no customers to count"
[ "$first" = "$(value "$dir/floor0.json" venues.customers)" ] || fail "floor 0: the HUD counts $first, the venues hold $(value "$dir/floor0.json" venues.customers)"
for f in floor1_early floor1 floor2; do
  hud="$(value "$dir/$f.json" hud.customers)"
  [ "$hud" = "$first" ] || fail "$f: the HUD shows $hud, not floor 0's last count $first"
done
upstairs="$(value "$dir/floor1.json" venues.customers) $(value "$dir/floor2.json" venues.customers)"
[ "$upstairs" != "$first $first" ] || fail "the upper floors hold floor 0's count themselves: nothing shown"
hud="$(value "$dir/back.json" hud.customers)"; venues="$(value "$dir/back.json" venues.customers)"
[ "$hud" = "$venues" ] || fail "back on floor 0: the HUD counts $hud, the venues hold $venues"
