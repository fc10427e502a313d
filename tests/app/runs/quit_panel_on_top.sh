#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The quit panel stays on top of the game going on under it. Moto: decline the first end offer, ride
# again, quit from the top bar mid-ride; the ride crashes under the quit panel and the start panel opens
# beneath it; a press on the quit panel's claim ends the visit and starts no third ride.
quit_under_a_ride "$dir/quit.txt" "$dir/open.json" "$dir/under.json"
"$exe" --seconds 80 --data-dir "$dir/d" --seed 3 --debug-keys --minigame Moto --script "$dir/quit.txt" \
  --summary-json "$dir/end.json" > /dev/null 2>&1 || fail "the run exited non-zero"
[ -f "$dir/under.json" ] || fail "no start panel opened under the quit panel (the ride did not crash, or its panel went on top)"
[ "$(value "$dir/under.json" minigames.active)" = Moto ] || fail "the visit ended before the claim"
[ "$(value "$dir/end.json" minigames.active)" = "" ] || fail "the visit is still on after the quit panel's claim"
[ "$(value "$dir/end.json" minigames.visits)" = 1 ] || fail "the visit did not open once"
[ "$(value "$dir/end.json" floors.loaded)" = 1 ] || fail "the floor did not come back"
played="$(grep -c '"provider":"facebook","event":"MiniGame_Played_Moto"' "$dir/d/analytics.jsonl" || true)"
[ "$played" = 2 ] || fail "rides started: $played, expected 2 (the claim press reached the start panel)"
[ "$(grep -c '"provider":"facebook","event":"MiniGame_Close_Moto"' "$dir/d/analytics.jsonl")" = 1 ] || fail "the visit did not close once"
[ "$(value "$dir/end.json" game.cash)" = "$(value "$dir/end.json" minigames.paid)" ] || fail "the wallet is not what the visit paid"
