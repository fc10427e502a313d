#!/usr/bin/env bash
# The screens a player meets, taken in the window under a virtual display (software GL) with scripted
# input: look at every picture after a change that shows on screen.
#   tests/app/screens.sh [GORVENNA_EXE] [OUT_DIR]
# Writes OUT_DIR/*.png (default build/screens) and fails when a run fails or a picture is missing.
# Pointer points are those of tests/app/screen-points.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exe="${1:-$root/build/gorvenna}"
out="${2:-$root/build/screens}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
command -v xvfb-run > /dev/null || { echo "screens: xvfb-run is not installed (scripts/setup)"; exit 1; }

# shot NAME SCRIPT [ARGS...]: one window run with the script's text; its screenshots go to OUT_DIR. The
# window is 720 x 1280 unless `window=WxH` is set for the call.
shot() {
  local name="$1" script="$2" size="${window:-720x1280}"; shift 2
  mkdir -p "$work/$name"
  printf '%b' "$script" | sed "s|@|$out/|" > "$work/$name.txt"
  if ! SDL_AUDIODRIVER=dummy timeout 600 xvfb-run -a -s "-screen 0 ${size}x24" "$exe" --width "${size%x*}" --height "${size#*x}" \
      --data-dir "$work/$name" --script "$work/$name.txt" "$@" > "$work/$name.log" 2>&1; then
    echo "FAIL: $name"; tail -5 "$work/$name.log"; touch "$work/failed"; return
  fi
  for png in $(sed -n 's|.* screenshot ||p' "$work/$name.txt"); do
    [ -s "$png" ] || { echo "FAIL: $name: no $png"; touch "$work/failed"; }
  done
  grep -h "Missing glyphs" "$work/$name/gorvenna.log" 2>/dev/null | sed "s/^/$name: /" || true
}
# prefs NAME "KEY VALUE"...: integer preferences set before the run.
prefs() {
  local name="$1"; shift
  mkdir -p "$work/$name"
  local sql="CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
  for kv in "$@"; do sql="$sql INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('${kv% *}', 0, ${kv#* });"; done
  sqlite3 "$work/$name/preferences.sqlite" "$sql"
}

# The window serves the live remote values, the tutorial among them, to a run without values of its
# own: the shots of other screens give it none, so the tutorial does not steer them.
none="$work/none.json"
echo '{}' > "$none"
# Floor 0 as a new player first sees it, the tutorial's first step with it, and that step's trail once
# the camera is back from the customer.
shot floor0 '5 screenshot @floor0-fresh.png\n8 screenshot @floor0-tutorial.png\n8.1 quit\n' &
# Table5's site (50) with 25 paid: its label and radial fill; the player walks up to it from the supply.
prefs site-half "Restaurant_Table5_remaining 25" "Restaurant_Table5_dirty 1"
shot site-half '4.2 joystick -0.684 0.730\n5.35 joystick 0 1\n5.8 joystick 0 0\n6.5 screenshot @site-half-paid.png\n6.6 quit\n' --remote-config "$none" &
# The store and the quests window, from the HUD.
shot store '5 pointer_down 980 1480\n5.1 pointer_up 980 1480\n6 screenshot @store.png\n6.1 quit\n' --remote-config "$none" &
shot quests '5 pointer_down 980 1660\n5.1 pointer_up 980 1660\n6 screenshot @quests.png\n6.1 quit\n' --remote-config "$none" &
# The info desk's upgrade popup (walked to as in the headless runs), with its ad buttons.
shot desk-upgrades '4.2 joystick -0.873 -0.489\n5.65 joystick 0 0\n7.5 screenshot @desk-upgrades.png\n7.6 quit\n' --remote-config "$none" &
# The prize wheel: walked to from spawn 1, open, then after a spin.
shot wheel '4 joystick 0.498 -0.867\n6.4 joystick 0 0\n7.5 screenshot @wheel-open.png\n8 pointer_down 540 400\n8.1 pointer_up 540 400\n19 screenshot @wheel-after-spin.png\n19.1 quit\n' --remote-config "$none" &
# Floor 0's back edge, behind the restaurant: the player walks up to it, the camera close behind.
shot back-edge '4 joystick 0 1\n10 joystick 0 0\n10.5 screenshot @floor0-back-edge.png\n10.6 quit\n' --remote-config "$none" &
# A full carried stack at the burger supply, with its MAX marker; a customer's table asks for burgers.
shot carried-stack '4.2 joystick -0.684 0.730\n5.35 joystick 0 0\n14 screenshot @carried-stack.png\n14.1 quit\n' --remote-config "$none" &
# The low graphics setting: the world at half the resolution, the interface at full.
prefs low-graphics "use-low-graphics 1"
shot low-graphics '5 screenshot @floor0-low-graphics.png\n5.1 quit\n' --remote-config "$none" &
# The lobby's idle box earning double while the double-income boost runs (two hours left); the player
# stops short of its collect zone.
prefs idle-double
sqlite3 "$work/idle-double/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, sval) VALUES('double_income_expiration', 2,
  '$(( ( ($(date +%s) + 7200 + 62135596800) * 10000000 ) | (1 << 62) ))')"
shot idle-double '4 joystick 0 -1\n5.25 joystick 0 0\n9 screenshot @idle-box-double-income.png\n9.1 quit\n' --remote-config "$none" &
# Floor 0 in a landscape window: the portrait game letterboxed in the middle.
window=1280x720 shot landscape '5 screenshot @floor0-1280x720.png\n5.1 quit\n' --remote-config "$none" &
# The lobby's idle box from the camera's side: the player walks past it toward the camera and stands there.
shot idle-camera-side '4 joystick 0 -1\n7 joystick 0 0\n8.5 screenshot @idle-box-camera-side.png\n8.6 quit\n' --remote-config "$none" &
wait
# The market opened remotely: the player fetches apples and fills the apple shelf, whose label counts them
# under its item's icon (as tests/app/runs/market.sh walks).
printf '{"InstantUnlockSites": "Corridor_Market;Shelf_Apples"}' > "$work/market.json"
shot stocked-shelf '4 joystick 0 -1\n10.07 joystick 0 0\n15.5 joystick -0.968 0.252\n16.8 joystick 0 0\n19 screenshot @market-stocked-shelf.png\n19.1 quit\n' --remote-config "$work/market.json" &
# A VIP day started with a ticket from the HUD's banner: the restaurant seats VIP customers.
prefs vip-restaurant "vipDayTicket 1"
shot vip-restaurant '5 pointer_down 130 1390\n5.1 pointer_up 130 1390\n16 screenshot @restaurant-vip-customer.png\n16.1 quit\n' --remote-config "$none" &
# Floors 1 and 2 as the player arrives on each (the floor switch of --debug-keys).
shot floors '4 key_down F\n4.1 key_up F\n8 screenshot @floor1-arrival.png\n9 key_down F\n9.1 key_up F\n13 screenshot @floor2-arrival.png\n13.1 quit\n' --debug-keys --remote-config "$none" &
# A store grant's toast over the store: the free cash and the rush pack taken in a row.
shot store-toast '5 pointer_down 980 1480\n5.1 pointer_up 980 1480\n6 pointer_down 200 1305\n6.1 pointer_up 200 1305\n6.3 pointer_down 540 765\n6.4 pointer_up 540 765\n6.9 screenshot @store-toast.png\n7 quit\n' --remote-config "$none" &
wait
# The wheel open in front of a fully built floor 0 (every site built at start-up).
printf '{"InstantUnlockSites": "%s"}\n' "Table1;Table2;Table3;Table4;Table5;Table6;Idle_Corner;Corridor_Market;Corridor_GameCenter;Shelf_Apples;Shelf_Bread;Register2;Register3;Arcade1;Arcade2" \
  > "$work/built.json"
shot wheel-built '4 joystick 0.498 -0.867\n6.4 joystick 0 0\n7.5 screenshot @wheel-open-built-floor.png\n7.6 quit\n' --remote-config "$work/built.json" &
wait
# Each mini-game's start panel, then a run with the least play that ends it, and its end offer.
swipes() {  # from, to, every, x0 y0 y1: upward swipes
  awk -v a="$1" -v b="$2" -v e="$3" -v x="$4" -v y0="$5" -v y1="$6" 'BEGIN { for (t = a; t <= b; t += e)
    printf "%.1f pointer_down %d %d\\n%.1f pointer_move %d %d\\n%.1f pointer_up %d %d\\n", t, x, y0, t + 0.1, x, (y0 + y1) / 2, t + 0.2, x, y1 }'
}
taps() {  # from, to, x y: a tap every half second
  awk -v a="$1" -v b="$2" -v x="$3" -v y="$4" 'BEGIN { for (t = a; t <= b; t += 0.5)
    printf "%.1f pointer_down %d %d\\n%.1f pointer_up %d %d\\n", t, x, y, t + 0.1, x, y }'
}
while read -r game ends; do
  case "$game" in
    Moto) play='9 pointer_down 540 1300\n9.1 pointer_up 540 1300\n' ;;     # ride straight into the traffic
    Glide) play='9 pointer_down 540 960\n9.1 pointer_up 540 960\n' ;;      # wake the bird and let it fall
    Basketball) play="$(swipes 9 9 1 540 300 1175)" ;;                     # the first throw starts the clock
    Skeeball) play="$(swipes 9 40 2 540 300 1200)" ;;                      # roll every ball
    WhackAMole) play="$(taps 9 14 250 1100)" ;;                             # whack closed lids: mistakes end it
    *) play='' ;;                                                          # the clock runs out
  esac
  script="6 screenshot @$game-start.png\n8 pointer_down 540 810\n8.1 pointer_up 540 810\n$play"
  for t in $ends; do script="$script$t screenshot @$game-end-$t.png\n"; done
  # Then leave: the end offer's no thanks, the start panel's quit (both at 540 575), and the quit panel
  # with its payout needle (shown when the visit won something).
  q="$((t + 3))"
  script="$script$(taps "$((t + 1))" "$((t + 2))" 540 575)\n$q screenshot @$game-quit-needle.png\n"
  shot "$game" "$script$q.1 quit\n" --debug-keys --minigame "$game" --remote-config "$none" &
done <<'GAMES'
Moto 25 40
Hoop 45
Glide 15
Basketball 45
Skeeball 45
WhackAMole 20 45
AirHockey 72
GAMES
wait
[ ! -e "$work/failed" ] || exit 1
echo "screens: $(ls "$out"/*.png | wc -l) pictures in $out"
