#!/usr/bin/env bash
# A new player follows the trail through both tutorial variants (the second adds the game center and the
# way upstairs). Beside each step's target the trail must end at the arrow: a trail that leads elsewhere
# (out of the venue the player and the target share, say) takes a new player away from what the step
# waits for. Steps that point nowhere (the upgrades, the store, the floors window) are passed with presses.
source "$(dirname "$0")/../headless_lib.sh" "$@"
printf '{"ShowTutorial": true}' > "$dir/rc.json"
# Script lines 0.05 s apart (the script clock stands still while a wait holds); now: the current time.
t=0
now() { printf '%d.%02d' $((t / 100)) $((t % 100)); }
line() { t=$((t + 5)); printf '%s %s\n' "$(now)" "$*"; }
# look STEP [DISTANCE [NAME]]: once the player stands by the step's arrow (within 1.5 m, or DISTANCE),
# the summary of that moment (same script time) as NAME (the step's name).
look() {
  line "wait_for tutorial.step $1"
  line "wait_for tutorial.distance <=${2:-1.5}"
  printf '%s summary %s\n' "$(now)" "$dir/$variant-${3:-$1}.json"
}
# press X Y: a tap a second on (windows and prompts open with an animation).
press() { t=$((t + 100)); line "pointer_down $1 $2"; line "pointer_up $1 $2"; }
walk() {
  # The first arrow, seen from the spawn point in the restaurant's door, before the player moves.
  look ForcedServe 30 Start
  line "follow_tutorial 1"
  look ForcedServe
  look CollectMoneyBag
  line "wait_for ui.prompt MoneyBagPopup"; press 540 740
  look BuildTable5
  look ServeTwoTables
  # Out of the restaurant by the open ground south of it, clear of the store pad and the arcade.
  line "wait_for tutorial.step BuildMarket"; line "walk_to 1 -3"
  look BuildMarket
  look SupplyApples
  # Stocked from the supply zone's side of the market as soon as the step starts: looked at from there.
  look StockApples 10
  line "wait_for tutorial.step HireWorker"; t=$((t + 50)); press 840 1260
  line "wait_for tutorial.step BuySpeed"; line "wait_for game.cash >=20"; press 840 1210
  look CollectRush
  line "wait_for ui.prompt MoneyBagPopup"; press 540 740
  line "wait_for ui.prompt BonusEventMoneyPopup"; press 540 740
  line "wait_for tutorial.step VisitStore"; press 990 1840
}
steps0="Start ForcedServe CollectMoneyBag BuildTable5 ServeTwoTables BuildMarket SupplyApples StockApples CollectRush"
for variant in 0 1; do
  mkdir -p "$dir/d$variant"
  "$exe" --seconds 1 --data-dir "$dir/d$variant" > /dev/null 2>&1
  sqlite3 "$dir/d$variant/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('override_tutorial', 0, $variant);"
  {
    walk
    if [ "$variant" = 1 ]; then
      look BuildGameCenter
      line "wait_for tutorial.step GoUpstairs"; press 830 1040
    fi
    line "wait_for tutorial.complete True"
    line quit
  } > "$dir/walk$variant.txt"
  start_run "variant $variant" --seconds 3000 --seed 7 --data-dir "$dir/d$variant" --remote-config "$dir/rc.json" \
    --script "$dir/walk$variant.txt" --summary-json "$dir/out$variant.json"
done
wait_runs
for variant in 0 1; do
  steps="$steps0"
  [ "$variant" = 1 ] && steps="$steps BuildGameCenter"
  stuck="$(value "$dir/out$variant.json" tutorial.step)"
  for step in $steps; do
    snap="$dir/$variant-$step.json"
    [ -s "$snap" ] || fail "variant $variant: the walk never stood by the arrow of $step (stuck at $stuck, player at $(value "$dir/out$variant.json" player.position), trail to $(value "$dir/out$variant.json" tutorial.trail))"
    target="$(value "$snap" tutorial.target)" trail="$(value "$snap" tutorial.trail)"
    [ -n "$target" ] && [ "$trail" = "$target" ] ||
      fail "variant $variant, $step: by the arrow at $target the trail leads to $trail (player at $(value "$snap" player.position))"
  done
  [ "$(value "$dir/out$variant.json" tutorial.complete)" = True ] || fail "variant $variant: the walk did not end the tutorial (at: $stuck)"
done
echo "tutorial trail run: ok"
