# Sourced by every headless run in tests/app/runs/: "$exe" is the headless executable, "$dir" a fresh folder
# removed at exit, "$assets" the repository's assets.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
# A test may leave a folder read-only to show what the game does there; it goes all the same.
trap 'chmod -R u+w "$dir" 2> /dev/null; rm -rf "$dir"' EXIT
assets="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../assets" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }
# value FILE KEY: one summary value of a --summary-json file.
value() { sed -n "s/.*\"$2\": \"\\([^\"]*\\)\".*/\\1/p" "$1"; }
# pref DATA_DIR KEY: one stored preference, whatever its type.
pref() { sqlite3 "$1/preferences.sqlite" "SELECT coalesce(ival, fval, sval) FROM prefs WHERE key='$2'" 2>/dev/null; }
# tutorial_save DIR STEPS [ROWS]: a save made by a one-second launch in DIR whose tutorial has finished STEPS
# ("A;B;"), plus ROWS, more "(key, type, ival, sval)" values for the prefs table.
tutorial_save() {
  mkdir -p "$1"
  "$exe" --seconds 1 --data-dir "$1" > /dev/null 2>&1
  sqlite3 "$1/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival, sval) VALUES('fnshd_tuts', 2, NULL, '$2')${3:+, $3};"
}
# The arcade runs close a game by taps at 540 575, a point that only the "no" buttons take: the end panel's
# no thanks, the start panel's quit and the quit panel's no thanks. Taps there while a game waits for its end
# do nothing, so they need no exact timing.
spray() {  # from, to: a tap every half second
  awk -v a="$1" -v b="$2" 'BEGIN { for (t = a; t <= b; t += 0.5) printf "%.1f pointer_down 540 575\n%.1f pointer_up 540 575\n", t, t + 0.1 }'
}
# quit_under_a_ride FILE OPENING CLAIM: a Moto script into FILE. It declines the first end offer (that ride
# pays), rides again and quits from the top bar mid-ride, so the ride crashes under the quit panel and its
# start panel opens beneath it; then it presses the quit panel's claim. The summary goes to OPENING just
# before the quit and to CLAIM in the claim's own frame.
quit_under_a_ride() {
  cat > "$1" <<SCRIPT
0 wait_for minigames.panels StartPanelCanvas
0.5 pointer_down 540 810
0.6 pointer_up 540 810
1.5 pointer_down 540 1300
1.6 pointer_up 540 1300
1.7 wait_for minigames.panels RewardedEndPanelCanvas
3 pointer_down 540 575
3.1 pointer_up 540 575
3.2 wait_for minigames.panels StartPanelCanvas
4 pointer_down 540 810
4.1 pointer_up 540 810
5 pointer_down 540 1300
5.1 pointer_up 540 1300
7 pointer_down 110 1810
7.1 summary $2
7.1 pointer_up 110 1810
7.2 wait_for minigames.panels StartPanelCanvas,QuitMiniGamesRewardedPanelCanvas
8.5 pointer_down 540 740
8.6 summary $3
8.6 pointer_up 540 740
SCRIPT
}
check_visit() {  # name, data dir, summary, preference key, coins per point
  local name="$1" d="$2" j="$3" key="$4" per="$5"
  [ "$(value "$j" minigames.visits)" = 1 ] || fail "the $name visit did not open once"
  [ "$(value "$j" minigames.active)" = "" ] || fail "the $name scene is still loaded after the visit"
  [ "$(value "$j" floors.loaded)" = 1 ] || fail "the floor did not come back after the $name visit"
  for ev in "Open_$name" "Played_$name" "Close_$name"; do
    [ "$(grep -c "\"provider\":\"facebook\",\"event\":\"MiniGame_$ev\"" "$d/analytics.jsonl")" = 1 ] || fail "MiniGame_$ev not sent once"
  done
  best="$(sqlite3 "$d/preferences.sqlite" "select ival from prefs where key='$key'")"
  best="${best:-0}"
  [ "$(value "$j" game.cash)" = "$((best * per))" ] || fail "$name: the wallet should hold $per x $best, got $(value "$j" game.cash)"
  [ "$(value "$j" minigames.paid)" = "$((best * per))" ] || fail "$name: the visit paid $(value "$j" minigames.paid), expected $((best * per))"
}
taps() { awk -v x="$1" -v y="$2" -v t="$3" -v e="$4" -v n="$5" \
  'BEGIN { for (i = 0; i < n; i++) printf "%g pointer_down %s %s\n%g pointer_up %s %s\n", t + i * e, x, y, t + i * e + 0.1, x, y }'; }
# The first tutorial's opening as script lines up to 3.1 s: follow the trail, take the money bag's free claim,
# and leave the restaurant by the open ground south of it (clear of the store pad and the arcade) for the market.
tutorial_opening() {
  printf '%s\n' '0.5 follow_tutorial 1' '1 wait_for ui.prompt MoneyBagPopup' '2 pointer_down 540 740' '2.1 pointer_up 540 740' \
    '3 wait_for tutorial.step BuildMarket' '3.1 walk_to 1 -3'
}
# Runs of one script side by side (a sanitized run takes minutes): `start_run NAME ARGS...` starts the
# headless executable with ARGS in the background, at most four at a time (a sanitized run holds near a
# gigabyte); `wait_runs` waits for every one started and fails, naming the run, if one of them exited
# non-zero.
run_names=()
start_run() {
  local name="$1"; shift
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n; done
  run_names+=("$name")
  ( status=0; "$exe" "$@" > /dev/null 2>&1 || status=$?; echo "$status" > "$dir/.run${#run_names[@]}" ) &
}
wait_runs() {
  wait
  local i status
  for i in "${!run_names[@]}"; do
    status="$(cat "$dir/.run$((i + 1))")"
    [ "$status" = 0 ] || fail "run ${run_names[$i]} exited with status $status"
  done
  run_names=()
}
# running_until PID CHECK...: polls CHECK until it succeeds, while the process PID runs (CHECK is tried
# once more after it ends); fails after five minutes, which only a hang takes, however busy the machine.
running_until() {
  local pid="$1" i; shift
  for ((i = 0; i < 6000; i++)); do
    "$@" && return 0
    kill -0 "$pid" 2> /dev/null || { "$@"; return; }
    sleep 0.05
  done
  return 1
}
# as_player CMD...: runs CMD as an ordinary user (nobody) when the tests run as root, since a read-only
# file or directory is no obstacle to root; as the current user otherwise. Folders it must reach need
# to be open to that user (`open_to_player DIR`).
as_player() {
  if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}
open_to_player() { chmod a+rx "$dir"; if [ "$(id -u)" = 0 ]; then chown -R 65534:65534 "$1"; fi; }
# hold_save FILE LOCK: another program (the sqlite3 shell) opens the save FILE and runs LOCK there
# ("BEGIN EXCLUSIVE;"), holding it until `let_go_save`. Returns once the holder says it holds the lock: it
# waits its turn (a game or a check that is still closing the file), and a lock it cannot take fails the run.
hold_save() {
  rm -f "$dir/holder.in" "$dir/holder.out"
  mkfifo "$dir/holder.in" "$dir/holder.out"
  sqlite3 -bail "$1" < "$dir/holder.in" > "$dir/holder.out" 2>&1 &
  holder=$!
  exec 3> "$dir/holder.in" 4< "$dir/holder.out"
  printf '.timeout 30000\n%s\nSELECT '"'held'"';\n' "$2" >&3
  local line
  IFS= read -r line <&4 || line="(the holder ended without a word)"
  [ "$line" = held ] || fail "the other program never took $1: $line"
}
let_go_save() { echo "ROLLBACK;" >&3; exec 3>&- 4<&-; wait "$holder" || true; }
