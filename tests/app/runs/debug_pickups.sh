#!/usr/bin/env bash
# The P key of --debug-keys places the next collectible beside the player, which opens its prompt when the
# player walks in, as a VIP customer's drop would; without --debug-keys the key does nothing, and a floor
# switch just after a placement leaves nothing broken.
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The first press places a VIP day 1.5 m east; the player walks in and takes the free claim.
printf '%s\n' '0.5 wait_for game.initialized True' '1 key_down P' '1.1 key_up P' '1.5 joystick 1 0' '1.9 joystick 0 0' \
  '2 wait_for ui.prompt MoneyBagPopup' '3 pointer_down 540 740' '3.1 pointer_up 540 740' > "$dir/vip.txt"
"$exe" --seconds 6 --data-dir "$dir/v" --seed 3 --debug-keys --script "$dir/vip.txt" --summary-json "$dir/v.json" \
  > /dev/null 2>&1 || fail "the placing run failed"
grep -q 'Debug pickup 1 placed' "$dir/v/gorvenna.log" || fail "P placed no VIP-day collectible"
grep -q '"event":"VIPDayCollected_Free"' "$dir/v/analytics.jsonl" || fail "the placed collectible's prompt was not claimed"
[ "$(value "$dir/v.json" boosts.vip)" = True ] || fail "claiming the VIP-day collectible started no VIP day"

# Without --debug-keys, the same script places nothing and opens no prompt.
"$exe" --seconds 4 --data-dir "$dir/n" --seed 3 --script "$dir/vip.txt" --summary-json "$dir/n.json" > /dev/null 2>&1 ||
  fail "the run without debug keys failed"
if grep -q 'Debug pickup' "$dir/n/gorvenna.log"; then fail "P placed a pickup without --debug-keys"; fi

# Two placements, the second on its way to the ground when the floor switches away and back.
printf '%s\n' '0.5 wait_for game.initialized True' '1 key_down P' '1.1 key_up P' '1.3 key_down P' '1.4 key_up P' \
  '1.45 key_down F' '1.5 key_up F' '4 key_down F' '4.1 key_up F' '6 key_down F' '6.1 key_up F' > "$dir/switch.txt"
"$exe" --seconds 9 --data-dir "$dir/s" --seed 3 --debug-keys --script "$dir/switch.txt" --summary-json "$dir/s.json" \
  > /dev/null 2>&1 || fail "a floor switch just after a placement failed"
[ "$(grep -c 'Debug pickup' "$dir/s/gorvenna.log")" = 2 ] || fail "two presses should place two pickups"
[ "$(value "$dir/s.json" floors.active)" = 0 ] || fail "three switches should end on floor 0"
