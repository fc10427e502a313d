#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The app losing focus and the quests window freeze the game together, in either order: the game moves
# again once both have ended. Focus goes at 3 s and comes back at 6 s, the window opens and closes in
# between or around it; from 7 s on the game runs at full speed for 13 s.
HUD_QUESTS="980 1660"
QUESTS_CLOSE="940 1630"
{
  printf "3 focus_lost\n4 pointer_down $HUD_QUESTS\n4.1 pointer_up $HUD_QUESTS\n5 summary $dir/midway.json\n6 focus_gained\n7 pointer_down $QUESTS_CLOSE\n7.1 pointer_up $QUESTS_CLOSE\n"
} > "$dir/focus_around.txt"
{
  printf "3 pointer_down $HUD_QUESTS\n3.1 pointer_up $HUD_QUESTS\n4 focus_lost\n6 pointer_down $QUESTS_CLOSE\n6.1 pointer_up $QUESTS_CLOSE\n7 focus_gained\n"
} > "$dir/window_around.txt"
for order in focus_around window_around; do
  start_run "$order" --seconds 20 --data-dir "$dir/$order" --seed 5 --script "$dir/$order.txt" --summary-json "$dir/$order.json"
done
wait_runs
# Half-way through the first order both hold the game.
[ "$(value "$dir/midway.json" game.freezes)" = "focus,quests window" ] ||
  fail "at 5 s the game should be held by focus and the quests window, got: $(value "$dir/midway.json" game.freezes)"
for order in focus_around window_around; do
  j="$dir/$order.json"
  [ "$(value "$j" game.timeScale)" = 1 ] || fail "$order: the game stayed frozen (time scale $(value "$j" game.timeScale))"
  [ "$(value "$j" game.freezes)" = "" ] || fail "$order: still held by $(value "$j" game.freezes)"
  [ "$(value "$j" ui.popups)" = "" ] || fail "$order: the quests window is still open"
  # Frozen from 3 s to 7 s: about 16 of the 20 seconds ran on game time (a frozen game stays near 3).
  t="$(value "$j" game.time)"
  awk -v t="$t" 'BEGIN { exit !(t >= 15 && t <= 16.5) }' || fail "$order: $t s of game time ran, expected about 16"
done
