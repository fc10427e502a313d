#!/usr/bin/env bash
# Quitting after a floor was left while one of its zones held the player off. Under the tutorial a site's
# advertisement area (its collider authored off) holds the player's capsule off from its first frame; the
# floor unloading with that hold running must leave the capsule with nothing of it, so that the quit after
# the save exits cleanly. Two roads there, each on a few seeds side by side:
#  - tutorial finished, 1,000 cash, floor 1 open: walk onto floor 0's market corridor (the register's site
#    appears under the player), the escalator's floors window, floor 1's row, quit;
#  - the tutorial played to SupplyApples, a floor round trip with F, quit.
source "$(dirname "$0")/../headless_lib.sh" "$@"
printf '{"ShowTutorial": true}' > "$dir/rc.json"

finished="ForcedServe;CollectMoneyBag;BuildTable5;ServeTwoTables;BuildMarket;BuildAppleShelf;SupplyApples;StockApples;HireWorker;BuySpeed;CollectRush;VisitStore;BuildGameCenter;GoUpstairs;"
tutorial_save "$dir/seed" "$finished" "('override_tutorial', 0, 1, NULL), ('floor-floor-1-unlocked', 0, 1, NULL), ('money', 0, 1000, NULL)"
printf '2 joystick -0.49 -0.87\n6.2 joystick 0 0\n8 pointer_down 980 1300\n8.1 pointer_up 980 1300\n9 pointer_down 830 1040\n9.1 pointer_up 830 1040\n13 quit\n' > "$dir/upstairs.txt"
for seed in 1 2; do
  cp -r "$dir/seed" "$dir/up$seed"
  start_run "upstairs, seed $seed" --seconds 60 --seed "$seed" --data-dir "$dir/up$seed" --remote-config "$dir/rc.json" \
    --script "$dir/upstairs.txt" --summary-json "$dir/up$seed.json"
done

{ tutorial_opening; cat <<'SCRIPT'; } > "$dir/round.txt"
4 wait_for tutorial.step SupplyApples
4.5 key_down F
4.6 key_up F
6.5 key_down F
6.6 key_up F
8.5 key_down F
8.6 key_up F
11 quit
SCRIPT
for seed in 1 2; do
  start_run "round trip at SupplyApples, seed $seed" --seconds 600 --seed "$seed" --data-dir "$dir/round$seed" --debug-keys \
    --remote-config "$dir/rc.json" --script "$dir/round.txt" --summary-json "$dir/round$seed.json"
done
wait_runs

for seed in 1 2; do
  [ "$(value "$dir/up$seed.json" floors.active)" = 1 ] || fail "seed $seed: the floors window did not enter floor 1"
  [ "$(value "$dir/round$seed.json" floors.active)" = 0 ] || fail "seed $seed: three switches should come back to floor 0"
  [ "$(value "$dir/round$seed.json" tutorial.step)" = SupplyApples ] ||
    fail "seed $seed: the round trip should happen during SupplyApples, at: $(value "$dir/round$seed.json" tutorial.step)"
done
echo "quit after floor switch run: ok"
