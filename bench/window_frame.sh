#!/usr/bin/env bash
# The window's frame time on a fully built floor 0 at 720 x 1280 under software GL (Mesa's llvmpipe with
# 4 raster threads, about a phone's big cores), at the default and at the low graphics setting.
#   bench/window_frame.sh [GORVENNA_EXE] [FRAMES]
# Prints the window's --frame-times figures for each: the median frame is the one the targets name (each
# part ends with a glFinish, so the parts add up to a little more than a frame run without them): the
# world drawn into its target, its copy (or, at the low setting, its stretch) onto the window, the canvas
# and the swap. On a shared machine the wall clock swings with the load; the processor time per frame
# swings far less.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/gorvenna}"
frames="${2:-600}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Every construction site of floor 0 and of the venues it opens, built at start-up.
sites="Table1;Table2;Table3;Table4;Table5;Table6;Idle_Corner;Corridor_Market;Corridor_GameCenter"
sites="$sites;Shelf_Apples;Shelf_Bread;Register2;Register3;Arcade1;Arcade2"
printf '{"InstantUnlockSites": "%s"}\n' "$sites" > "$dir/remote.json"
for setting in default low; do
  rm -rf "$dir/data" && mkdir -p "$dir/data"
  if [ "$setting" = low ]; then
    sqlite3 "$dir/data/preferences.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,
      ival INTEGER, fval REAL, sval TEXT); INSERT INTO prefs(key, type, ival) VALUES('use-low-graphics', 0, 1)"
  fi
  echo "== $setting graphics"
  LP_NUM_THREADS=4 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 720x1280x24" "$exe" --width 720 --height 1280 \
    --data-dir "$dir/data" --remote-config "$dir/remote.json" --frames "$frames" --frame-times \
    --screenshot "${WINDOW_FRAME_SHOTS:-$dir}/floor0-$setting.png" | grep -E '^(frame ms|world):'
done
