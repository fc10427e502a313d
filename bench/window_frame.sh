#!/usr/bin/env bash
# The window's frame time on a fully built floor 0 at 720 x 1280 under software GL (Mesa's llvmpipe with
# 4 raster threads, about a phone's big cores), at the default and at the low graphics setting, with the
# floors' surroundings (the `Atrium` objects: the storey below, its walkway and shopfronts, the slab and
# the balustrade) and without them, side by side.
#   bench/window_frame.sh [GORVENNA_EXE] [FRAMES] [ROUNDS]
# Every site of floor 0 is built and the restaurant and the market have their three workers each (the
# game centre hires none). Each round runs the floor with and then without the surroundings (a copy of
# the assets with the Atrium objects taken out, made here), so a swing of the machine's load falls on
# both alike. Prints each run's --frame-times figures (the median frame: the world drawn into its target,
# its copy or stretch onto the window, the canvas and the swap; each part ends with a glFinish, so the
# parts add up to a little more than a frame run without them), then per setting the medians over the
# rounds of each one's processor time per frame (all threads) and world pass, and the ratio of their
# processor times. On a shared machine the wall clock swings with the load; the processor time swings
# far less.
#   WINDOW_FRAME_SETTINGS="default low"  the graphics settings to run
#   WINDOW_FRAME_SHOTS=DIR               keep each run's last frame as DIR/floor0-SETTING-CONFIG.png
#   WINDOW_FRAME_AGAINST=EXE             compare GORVENNA_EXE with another build instead (both with the
#                                        surroundings, interleaved the same way): the ratio is this
#                                        build's processor time over the other's
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/gorvenna}"
frames="${2:-600}"
rounds="${3:-3}"
settings="${WINDOW_FRAME_SETTINGS:-default low}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Every construction site of floor 0 and of the venues it opens, built at start-up.
sites="Table1;Table2;Table3;Table4;Table5;Table6;Idle_Corner;Corridor_Market;Corridor_GameCenter"
sites="$sites;Shelf_Apples;Shelf_Bread;Register2;Register3;Arcade1;Arcade2"
printf '{"InstantUnlockSites": "%s"}\n' "$sites" > "$dir/remote.json"

# The same assets without the surroundings: each floor scene's top-level Atrium object left out.
# Links are followed: the copy is written into, and must never write through to the assets themselves.
cp -rL "$root/assets" "$dir/bare"
for scene in "$dir"/bare/scenes/Floor*.json; do
  sqlite3 :memory: "SELECT writefile('$scene', json_set(doc, '\$.objects',
      (SELECT json_group_array(json(value)) FROM (SELECT value FROM json_each(doc, '\$.objects')
       WHERE json_extract(value, '\$.name') IS NOT 'Atrium' ORDER BY key))))
    FROM (SELECT CAST(readfile('$scene') AS TEXT) AS doc)" > /dev/null
done
if grep -q '"Atrium"' "$dir"/bare/scenes/Floor*.json; then echo "window_frame: the Atrium objects were not taken out" >&2; exit 1; fi

# A fresh save at the given setting, with the restaurant's and the market's three workers hired.
fresh_data() {
  rm -rf "$dir/data" && mkdir -p "$dir/data"
  local low=""
  # The game lowers its graphics whenever the key is there, whatever its value.
  [ "$1" = low ] && low="('use-low-graphics', 0, 1),"
  sqlite3 "$dir/data/preferences.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,
    ival INTEGER, fval REAL, sval TEXT);
    INSERT INTO prefs(key, type, ival) VALUES $low ('Restaurant_HireEmployee', 0, 3), ('Market_HireEmployee', 0, 3)"
}

# One run: prints its figures and appends its processor and world ms to $dir/SETTING-CONFIG[-world].
run() {
  local setting="$1" config="$2" assets="$root/assets" game="$exe"
  [ "$config" = bare ] && assets="$dir/bare"
  [ "$config" = against ] && game="$against"
  fresh_data "$setting"
  local out
  out="$(LP_NUM_THREADS=4 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 720x1280x24" "$game" --width 720 --height 1280 \
    --assets "$assets" --data-dir "$dir/data" --remote-config "$dir/remote.json" --frames "$frames" --frame-times \
    --screenshot "${WINDOW_FRAME_SHOTS:-$dir}/floor0-$setting-$config.png" 2> "$dir/game.log" | grep -E '^(frame ms|world):')"
  printf '%-8s %-8s %s\n' "$setting" "$config" "${out//$'\n'/ | }"
  sed -nE 's/.*processor ([0-9.]+) in all threads.*/\1/p' <<<"$out" >> "$dir/$setting-$config"
  sed -nE 's/.*, world ([0-9.]+), copy.*/\1/p' <<<"$out" >> "$dir/$setting-$config-world"
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

against="${WINDOW_FRAME_AGAINST:-}"
other=bare
[ -n "$against" ] && other=against
for round in $(seq "$rounds"); do
  echo "== round $round"
  for setting in $settings; do
    run "$setting" atrium
    run "$setting" "$other"
  done
done
for setting in $settings; do
  with="$(median "$dir/$setting-atrium")" without="$(median "$dir/$setting-$other")"
  withWorld="$(median "$dir/$setting-atrium-world")" withoutWorld="$(median "$dir/$setting-$other-world")"
  if [ -n "$against" ]; then
    awk -v s="$setting" -v a="$with" -v b="$without" -v wa="$withWorld" -v wb="$withoutWorld" -v n="$rounds" 'BEGIN {
      printf "%s graphics, medians of %d: processor ms per frame %.2f with this build, %.2f with the other: ratio %.3f (world pass %.2f, %.2f)\n",
        s, n, a, b, a / b, wa, wb }'
  else
    awk -v s="$setting" -v a="$with" -v b="$without" -v wa="$withWorld" -v wb="$withoutWorld" -v n="$rounds" 'BEGIN {
      printf "%s graphics, medians of %d: processor ms per frame %.2f with the surroundings, %.2f without: ratio %.3f (world pass %.2f, %.2f)\n",
        s, n, a, b, a / b, wa, wb }'
  fi
done
