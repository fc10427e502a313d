#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The screenshot set's mini-game scripts (tests/app/minigame_shots.sh), played headless on the same fixed
# step and seed as the window: the end picture is taken over the end offer, the quit picture over the quit
# panel of a visit that won something (the panel opens only then), and the visit ends at the script's quit.
source "$(dirname "$0")/../minigame_shots.sh"
echo '{}' > "$dir/none.json"
# top SUMMARY: the top panel of a summary, as "minigames.panels" lists them bottom to top.
top() { value "$1" minigames.panels | tr ',' '\n' | tail -1; }
while read -r game seed end leave; do
  q="$(minigame_quit_time "$leave")"
  # The window's script, with a summary where each picture is taken.
  minigame_script "$game" "$end" "$leave" | sed "s| screenshot @$game-\(.*\)\.png| summary $dir/$game-\1.json|" > "$dir/$game.txt"
  start_run "$game" --seconds "$(awk -v q="$q" 'BEGIN { print q + 1 }')" --data-dir "$dir/$game" --seed "$seed" --debug-keys --minigame "$game" \
    --remote-config "$dir/none.json" --script "$dir/$game.txt"
done < <(minigame_shots_games)
wait_runs
while read -r game seed end leave; do
  [ "$(top "$dir/$game-start.json")" = StartPanelCanvas ] || fail "$game: the start picture shows '$(top "$dir/$game-start.json")'"
  [ "$(top "$dir/$game-end.json")" = RewardedEndPanelCanvas ] || fail "$game: the end picture at $end s shows '$(top "$dir/$game-end.json")', not the end offer"
  j="$dir/$game-quit-needle.json"
  [ "$(top "$j")" = QuitMiniGamesRewardedPanelCanvas ] || fail "$game: the quit picture shows '$(value "$j" minigames.panels)' (won $(value "$j" minigames.moneyEarned))"
  [ "$(value "$j" minigames.moneyEarned)" -gt 0 ] || fail "$game: the visit won nothing"
  echo "$game: won $(value "$j" minigames.moneyEarned)"
done < <(minigame_shots_games)
