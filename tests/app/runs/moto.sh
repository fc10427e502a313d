#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Arcade visits opened with --minigame (as the machine would): the floor comes back, each visit event is
# sent once and the wallet grows by exactly the game's payout of its stored best run.

# Moto: start, press to ride straight into traffic until the crash (whenever the seed's traffic brings
# it), decline the revival, quit and decline the multiplier. Every seed from 0 to 7 crashes in time; a
# seed whose first car is in the bike's lane crashes before any overtake and pays 0.
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n9 pointer_down 540 1300\n9.1 pointer_up 540 1300\n'; spray 10 40; } > "$dir/moto.txt"
for seed in 0 1 2 3 4 5 6 7; do
  start_run "moto seed $seed" --seconds 44 --data-dir "$dir/moto$seed" --seed "$seed" --debug-keys --minigame Moto --script "$dir/moto.txt" --summary-json "$dir/moto$seed.json"
done
wait_runs
for seed in 0 1 2 3 4 5 6 7; do
  check_visit Moto "$dir/moto$seed" "$dir/moto$seed.json" MotoHighScore 2
  echo "moto seed $seed: best $best"
  [ "$seed" != 3 ] || [ "$best" -gt 0 ] || fail "seed 3 should overtake before its crash"
done

# Steering to either edge: start, then a drag of 30 px and the finger held there. The bike slides to the
# end of its travel within a second and stays there (the scene frames the road so it stays in view).
for side in left:-30 right:30; do
  cat > "$dir/moto-${side%%:*}.txt" <<SCRIPT
0 wait_for minigames.panels StartPanelCanvas
0.5 pointer_down 540 810
0.6 pointer_up 540 810
1.5 pointer_down 540 1300
1.55 pointer_move $((540 + ${side##*:})) 1300
2.5 summary $dir/moto-${side%%:*}.json
2.6 quit
SCRIPT
  start_run "moto ${side%%:*}" --seconds 40 --data-dir "$dir/moto-${side%%:*}" --debug-keys --minigame Moto --script "$dir/moto-${side%%:*}.txt"
done
wait_runs
edge="$(sed -n 's/.*"xLimit": \([0-9.]*\).*/\1/p' "$assets/scenes/Moto.json")"
for side in left:-$edge right:$edge; do
  x="$(value "$dir/moto-${side%%:*}.json" moto.bikeX)"
  [ "$x" = "${side##*:}" ] || fail "moto steered ${side%%:*}: the bike stands at x '$x', not at its edge ${side##*:}"
done
