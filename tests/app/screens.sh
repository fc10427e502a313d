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
# The quests window once the first two achievements are claimed: cash and VIP-ticket rewards, each with its icon.
prefs quests-tickets
sqlite3 "$work/quests-tickets/preferences.sqlite" "INSERT INTO prefs(key, type, sval) VALUES('QuestData', 2,
  '{\"dailyQuests\":[],\"containers\":[{\"key\":\"FundsOneK\",\"intValue\":1,\"questId\":\"\"},{\"key\":\"VenuesTwo\",\"intValue\":1,\"questId\":\"\"}]}')"
shot quests-tickets '5 pointer_down 980 1660\n5.1 pointer_up 980 1660\n6 screenshot @quests-ticket-rewards.png\n6.1 quit\n' --remote-config "$none" &
# The reward prompts and their pictures: a bought money bag (owed by the save) walked onto, each collectible
# that P places beside the player walked onto and closed, and a rush's bonus at its end.
prefs store-bag
sqlite3 "$work/store-bag/preferences.sqlite" "INSERT INTO prefs(key, type, sval) VALUES('store_money_bags', 2, '0:980')"
shot store-bag '5 joystick 1 0\n5.6 joystick 0 0\n7.5 screenshot @prompt-money-bag.png\n7.6 quit\n' --remote-config "$none" &
pickups=''
t=5
for kind in vip-day customer-rush double-income fill-shelves; do
  pickups="$pickups$t key_down P\n$t.1 key_up P\n$((t + 1)) joystick 1 0\n$((t + 1)).4 joystick 0 0\n$((t + 3)) screenshot @prompt-$kind.png\n"
  pickups="$pickups$((t + 3)).2 pointer_down 910 1350\n$((t + 3)).3 pointer_up 910 1350\n"
  t=$((t + 6))
done
shot pickups "$pickups$t quit\n" --debug-keys --remote-config "$none" &
prefs rush-bonus "rushTicket 1"
shot rush-bonus '5 pointer_down 130 1590\n5.1 pointer_up 130 1590\n69 screenshot @prompt-rush-bonus.png\n69.1 quit\n' --remote-config "$none" &
# The welcome-back prompt: a first launch, then the same save two hours later with its earnings per minute set.
( shot welcome '8 quit\n' --now 2026-03-01T10:00:00 --remote-config "$none"
  sqlite3 "$work/welcome/preferences.sqlite" "UPDATE prefs SET ival=100 WHERE key='last_minute_earnings'"
  shot welcome '12 screenshot @prompt-welcome-back.png\n12.1 quit\n' --now 2026-03-01T12:00:00 --remote-config "$none" ) &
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
# The player standing on the lobby's idle box collect pad: round the box's east side, then onto the pad.
shot idle-collect-pad '4 joystick 0.353 -0.935\n6.5 joystick -0.492 -0.870\n7.3 joystick 0 0\n8.5 screenshot @idle-collect-pad.png\n8.6 quit\n' --remote-config "$none" &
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
# Each mini-game's start panel, a run that wins something, its end offer, and the quit panel with its
# payout needle (tests/app/minigame_shots.sh, whose scripts tests/app/runs/minigame_shots.sh checks headless).
source "$root/tests/app/minigame_shots.sh"
while read -r game seed end leave; do
  # The hoop aims by the touch's screen pixels: its throw scores as headless only on the headless screen's size.
  size=720x1280; [ "$game" != Hoop ] || size=1080x1920
  window=$size shot "$game" "$(minigame_script "$game" "$end" "$leave")\n" --debug-keys --minigame "$game" --seed "$seed" --remote-config "$none" &
done < <(minigame_shots_games)
# The moto game steered to each edge of the road: a drag of 30 px held there slides the bike all the way.
for side in left:-30 right:30; do
  shot "Moto-${side%%:*}" "8 pointer_down 540 810\n8.1 pointer_up 540 810\n9 pointer_down 540 1300\n9.05 pointer_move $((540 + ${side##*:})) 1300\n10 screenshot @Moto-${side%%:*}.png\n10.1 quit\n" \
    --debug-keys --minigame Moto --seed 3 --remote-config "$none" &
done
wait
[ ! -e "$work/failed" ] || exit 1
echo "screens: $(ls "$out"/*.png | wc -l) pictures in $out"
