#!/usr/bin/env bash
# The headless executable: boots the first scene, keeps preferences across runs, repeats itself exactly.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Boot, splash (remote configuration waited for at most 5 s), game scene, floor 0, first periodic save.
"$exe" --seconds 16 --data-dir "$dir/a" --seed 7 --summary-json "$dir/one.json" > "$dir/one.txt"
"$exe" --seconds 16 --data-dir "$dir/a" --seed 7 --summary-json "$dir/two.json" > "$dir/two.txt"
grep -q '^frames: 960$' "$dir/one.txt" || fail "expected 960 frames"
grep -q '"game.floorLoaded": "Floor0"' "$dir/one.json" || fail "floor 0 not loaded"
grep -q '"game.initialized": "True"' "$dir/one.json" || fail "game not initialized"
grep -q '"game.savedMoney": "0"' "$dir/one.json" || fail "money not saved"
grep -q '"game.returningPlayer": "False"' "$dir/one.json" || fail "first run should be a new player"
grep -q '"game.returningPlayer": "True"' "$dir/two.json" || fail "save not read back on the second run"
grep -q '\[SEQ\] First floor loaded' "$dir/a/gorvenna.log" || fail "no first-floor line in the log"

# The service layer starts every module once, and the sessions reach the analytics journal.
"$exe" --seconds 10 --data-dir "$dir/s" > /dev/null 2>&1
[ "$(grep -c 'All modules are initialized. Module Count: 8' "$dir/s/gorvenna.log")" = 1 ] || fail "modules not all started once"
"$exe" --seconds 2 --data-dir "$dir/s" > /dev/null 2>&1
grep -q '"event":"NewSession".*"sessionCount":"1"' "$dir/s/analytics.jsonl" || fail "first session not reported"
grep -q '"event":"NewSession".*"sessionCount":"2"' "$dir/s/analytics.jsonl" || fail "second session not counted"

# Same seed, script and assets: same summary (wall time aside).
printf '0.5 pause\n1.5 resume\n2.5 quit\n' > "$dir/script.txt"
for run in x y; do
  "$exe" --seconds 5 --data-dir "$dir/$run" --seed 3 --script "$dir/script.txt" --summary-json "$dir/$run.json" > /dev/null
  grep -v wallSeconds "$dir/$run.json" > "$dir/$run.cmp"
done
cmp -s "$dir/x.cmp" "$dir/y.cmp" || fail "two identical runs differ"
grep -q '"frames": 90' "$dir/x.json" || fail "paused second should run no frames, quit at 2.5 s"

# Bad input is refused with a clear message.
printf '1 fly\n' > "$dir/bad.txt"
if "$exe" --script "$dir/bad.txt" --data-dir "$dir/b" 2> "$dir/err.txt"; then fail "bad script accepted"; fi
grep -q "unknown command 'fly'" "$dir/err.txt" || fail "bad script message"
# The layer table is read before any scene; a broken one stops the launch and names the file.
mkdir -p "$dir/broken-assets"
printf '{"layers": {' > "$dir/broken-assets/layers.json"
if "$exe" --assets "$dir/broken-assets" --data-dir "$dir/l" 2> "$dir/err.txt"; then fail "broken layer table accepted"; fi
grep -q "layer table $dir/broken-assets/layers.json: is not valid JSON" "$dir/err.txt" || fail "broken layer table message"
# A broken first scene ends the run with an error, never with a half-loaded world.
cp -r "$(dirname "$0")/../../assets" "$dir/broken-scene"
for broken in '{"objects": [{"name": 5}]}' '{"objects": [{"name": "B", "children": [{"template": "Nowhere/Missing"}]}]}'; do
  printf '%s' "$broken" > "$dir/broken-scene/scenes/Boot.json"
  rm -rf "$dir/c"
  if "$exe" --seconds 1 --assets "$dir/broken-scene" --data-dir "$dir/c" > /dev/null 2> "$dir/err.txt"; then fail "broken first scene accepted: $broken"; fi
  grep -q "the first scene could not be loaded" "$dir/err.txt" || fail "no error line for a broken first scene: $broken"
  grep -q "The first scene 'Boot' could not be loaded" "$dir/c/gorvenna.log" || fail "broken first scene not named in the log"
done
# The floors' debug key F switches to the next floor; exactly one floor stays loaded.
printf '4 key_down F\n4.1 key_up F\n' > "$dir/floor1.txt"
"$exe" --seconds 6 --data-dir "$dir/f" --seed 5 --debug-keys --script "$dir/floor1.txt" --summary-json "$dir/f1.json" > /dev/null
grep -q '"floors.active": "1"' "$dir/f1.json" || fail "F did not switch to floor 1"
grep -q '"floors.activeScene": "Floor1"' "$dir/f1.json" || fail "floor 1 is not the active floor"
grep -q '"floors.loaded": "1"' "$dir/f1.json" || fail "more or less than one floor loaded after a switch"
# Floor 1's own mall comes with its escalator and its sites: the gym's corridor waits for the spa's.
grep -q '"floors.mall": "SecondMall"' "$dir/f1.json" || fail "floor 1's mall is not the current mall"
grep -q '"floors.escalators": "1"' "$dir/f1.json" || fail "floor 1 should hold one escalator"
grep -q '"floors.sites": "Corridor_Spa:shown,Corridor_Gym:hidden,Idle_Poolside:shown"' "$dir/f1.json" ||
  fail "floor 1's sites: $(sed -n 's/.*"floors.sites": "\([^"]*\)".*/\1/p' "$dir/f1.json")"
printf '4 key_down F\n4.1 key_up F\n5 key_down F\n5.1 key_up F\n6 key_down F\n6.1 key_up F\n7 key_down F\n7.1 key_up F\n' > "$dir/floors.txt"
"$exe" --seconds 8 --data-dir "$dir/g" --seed 5 --debug-keys --script "$dir/floors.txt" --summary-json "$dir/f4.json" > /dev/null
grep -q '"floors.active": "1"' "$dir/f4.json" || fail "four switches over three floors should end on floor 1"
grep -q '"floors.loaded": "1"' "$dir/f4.json" || fail "more or less than one floor loaded after four switches"

# Start-up order: floor 0's mall sets itself up after the game has started on the loaded floor.
log="$dir/a/gorvenna.log"
loaded=$(grep -n '\[FLOORS\] Loaded: Floor0' "$log" | head -1 | cut -d: -f1)
first=$(grep -n '\[SEQ\] First floor loaded' "$log" | head -1 | cut -d: -f1)
mall=$(grep -n '\[SEQ\] Mall Initialized' "$log" | head -1 | cut -d: -f1)
[ -n "$mall" ] && [ "$loaded" -lt "$first" ] && [ "$first" -lt "$mall" ] || fail "floor 0's mall set up out of order"

# The player's own broken files degrade: a malformed remote-config.json and an unopenable journal are
# logged and the game runs; a broken file named with --remote-config stops the run.
mkdir -p "$dir/r/analytics.jsonl"
printf '{"ShowTutorial": tr' > "$dir/r/remote-config.json"
"$exe" --seconds 4 --data-dir "$dir/r" --summary-json "$dir/r.json" > /dev/null 2>&1 || fail "broken data-directory files stopped the run"
grep -q '"game.initialized": "True"' "$dir/r.json" || fail "game not initialized with broken data-directory files"
grep -q 'remote-config.json" is not valid JSON' "$dir/r/gorvenna.log" || fail "broken remote-config.json not logged"
[ "$(grep -c 'Cannot open the analytics journal' "$dir/r/gorvenna.log")" = 1 ] || fail "journal error not logged once"
if "$exe" --seconds 1 --data-dir "$dir/r2" --remote-config "$dir/r/remote-config.json" 2> "$dir/err2.txt"; then
  fail "a broken --remote-config file was accepted"
fi
grep -q -- '--remote-config: ' "$dir/err2.txt" || fail "broken --remote-config message"

# A remote-configuration backend slower than the 60 s fetch time-out: the fetch fails at the time-out.
"$exe" --seconds 62 --data-dir "$dir/t" --remote-config-backend latency=70 > /dev/null 2>&1
grep -q '\[PELK\]\[REMOTE\] Fetch task faulted with: Fetch timed out after 60 s\.' "$dir/t/gorvenna.log" || fail "no fetch time-out"

# The player: on floor 0 at spawn 1, the joystick walks it forward (away from the camera) for 1 s and right
# for 0.5 s; at acceleration 40 and top speed 4 it stops about 3.8 forward and 1.8 right of where it stood.
value() { sed -n "s/.*\"$2\": \"\\([^\"]*\\)\".*/\\1/p" "$1"; }
"$exe" --seconds 3.9 --data-dir "$dir/p0" --seed 2 --summary-json "$dir/p0.json" > /dev/null
printf '4   joystick 0 1\n5   joystick 0 0\n6   joystick 1 0\n6.5 joystick 0 0\n' > "$dir/walk.txt"
"$exe" --seconds 8 --data-dir "$dir/p1" --seed 2 --script "$dir/walk.txt" --summary-json "$dir/p1.json" > /dev/null
start="$(value "$dir/p0.json" player.position)"; end="$(value "$dir/p1.json" player.position)"
awk -v a="$start" -v b="$end" 'BEGIN { split(a, s, ","); split(b, e, ",");
  dx = e[1] - s[1]; dz = e[3] - s[3]; exit !(dx > 1.7 && dx < 1.9 && dz > 3.7 && dz < 3.9) }' ||
  fail "scripted walk went from $start to $end, expected about 1.8 right and 3.8 forward"
[ "$(value "$dir/p1.json" player.moving)" = False ] || fail "the player should stand after the stick is released"
[ "$(value "$dir/p1.json" player.maxSpeed)" = 4 ] || fail "fresh player max speed is not 4"
[ "$(value "$dir/p1.json" player.capacity)" = 5 ] || fail "fresh player capacity is not 5"
[ "$(value "$dir/p1.json" player.carrying)" = 0 ] || fail "fresh player carries something"
for id in Speed Stacking StackingSpeed; do
  [ "$(sqlite3 "$dir/p1/preferences.sqlite" "select ival from prefs where key='InfoDesk_$id'")" = 0 ] ||
    fail "InfoDesk_$id is not saved as 0 on a fresh run"
done
# Stored upgrade levels are read back, applied and kept: Speed 2 (+30 %), Stacking 1 (+20 % of 5).
sqlite3 "$dir/p1/preferences.sqlite" "update prefs set ival=2 where key='InfoDesk_Speed'; update prefs set ival=1 where key='InfoDesk_Stacking'"
"$exe" --seconds 3 --data-dir "$dir/p1" --seed 2 --summary-json "$dir/p2.json" > /dev/null
[ "$(value "$dir/p2.json" player.maxSpeed)" = 5.2 ] || fail "stored Speed level 2 should give max speed 5.2, got $(value "$dir/p2.json" player.maxSpeed)"
[ "$(value "$dir/p2.json" player.capacity)" = 6 ] || fail "stored Stacking level 1 should give capacity 6"
[ "$(sqlite3 "$dir/p1/preferences.sqlite" "select ival from prefs where key='InfoDesk_Speed'")" = 2 ] ||
  fail "stored Speed level not kept"
# A drag on the joystick area steers the player too (screen y grows upward): 1.4 s forward.
printf '3 pointer_down 540 900\n3.1 pointer_move 540 1000\n3.2 pointer_move 540 1100\n4.5 pointer_up 540 1100\n' > "$dir/drag.txt"
"$exe" --seconds 6 --data-dir "$dir/p3" --seed 2 --script "$dir/drag.txt" --summary-json "$dir/p3.json" > /dev/null 2>&1
awk -v b="$(value "$dir/p3.json" player.position)" 'BEGIN { split(b, e, ","); exit !(e[3] > 4.5 && e[1] > -0.1 && e[1] < 0.1) }' ||
  fail "a joystick drag did not walk the player forward: $(value "$dir/p3.json" player.position)"

# The restaurant on floor 0: the joystick walks the player to the burger supply (-3, 3.2), then along the
# tables' front (z 6.3) and back, over and over. Customers arrive from the door every 4 s; at least three
# are served within 30 s, and the cash is a multiple of the restaurant's sell price (12).
cat > "$dir/serve.txt" <<'SCRIPT'
4.20 joystick -0.684 0.730
5.35 joystick 0 0
7.95 joystick -0.749 0.663
9.17 joystick 0 0
9.27 joystick 1.000 0.000
12.57 joystick 0 0
12.97 joystick -0.951 -0.310
15.51 joystick 0 0
18.11 joystick -0.749 0.663
19.33 joystick 0 0
19.43 joystick 1.000 0.000
22.73 joystick 0 0
23.13 joystick -0.951 -0.310
25.68 joystick 0 0
28.28 joystick -0.749 0.663
29.50 joystick 0 0
29.60 joystick 1.000 0.000
32.90 joystick 0 0
SCRIPT
"$exe" --seconds 30 --data-dir "$dir/v" --seed 7 --script "$dir/serve.txt" --summary-json "$dir/v.json" > /dev/null
served="$(value "$dir/v.json" venues.served)"; cash="$(value "$dir/v.json" game.cash)"
[ "$served" -ge 3 ] || fail "the restaurant served $served customers in 30 s, expected at least 3"
[ "$cash" -gt 0 ] && [ $((cash % 12)) = 0 ] || fail "cash $cash is not a positive multiple of the burger's price 12"
[ "$(value "$dir/v.json" venues.earned)" = "$cash" ] || fail "venues.earned differs from the cash earned"
[ "$(value "$dir/v.json" venues.count)" = 1 ] || fail "floor 0 should hold one venue"
[ "$(value "$dir/v.json" floors.sites)" = "Idle_Corner:shown,Corridor_Market:shown,Corridor_GameCenter:hidden" ] ||
  fail "floor 0's sites: $(value "$dir/v.json" floors.sites)"
[ "$(value "$dir/v.json" venues.Restaurant.tables)" = 4 ] || fail "the four free tables are not built at set-up"
[ "$(value "$dir/v.json" venues.Restaurant.vipCount)" = 0 ] || fail "no VIP should be seated in the first 30 s"
[ "$(value "$dir/v.json" venues.spawned)" -ge "$(value "$dir/v.json" venues.customers)" ] || fail "more customers than spawned"
for key in HireEmployee WorkerSpeed WorkerStack ExtraMoney ExtraWorker Table1_remaining; do
  [ "$(sqlite3 "$dir/v/preferences.sqlite" "select ival from prefs where key='Restaurant_$key'")" = 0 ] ||
    fail "Restaurant_$key is not saved as 0"
done
[ "$(sqlite3 "$dir/v/preferences.sqlite" "select ival from prefs where key='Restaurant_Table5_remaining'")" = 50 ] ||
  fail "Table5's price is not kept"
[ "$(sqlite3 "$dir/v/preferences.sqlite" "select count(*) from prefs where key like 'Restaurant_Table%_dirty'")" = 6 ] ||
  fail "not every table site saves its dirty flag"
grep -q '\[TUTORIAL\] Adding 0 workers' "$dir/v/gorvenna.log" || fail "no spawn-loop start in the log"
# With 200 in the wallet the player walks onto Table5's site (-4, 10.7) and builds it in play.
sqlite3 "$dir/v/preferences.sqlite" "update prefs set ival=200 where key='money'"
printf '4.2 joystick -0.625 0.781\n5.8 joystick 0 1\n7.3 joystick 0 0\n' > "$dir/buy.txt"
"$exe" --seconds 14 --data-dir "$dir/v" --seed 7 --script "$dir/buy.txt" --summary-json "$dir/vb.json" > /dev/null
[ "$(value "$dir/vb.json" venues.Restaurant.tables)" = 5 ] || fail "Table5 was not built"
[ "$(value "$dir/vb.json" game.cash)" = 150 ] || fail "Table5 should cost 50 of 200"
grep -q '"event":"Construct_Table5"' "$dir/v/analytics.jsonl" || fail "no Construct_Table5 event"
[ "$(sqlite3 "$dir/v/preferences.sqlite" "select ival from prefs where key='Restaurant_Table5_remaining'")" = 0 ] ||
  fail "the built Table5 is not saved as built"
# Hired help: with the restaurant's employee level saved as 1, its spawn loop hires one worker at post 1,
# who gathers burgers and serves the waiting tables without the player; those sales count as automated.
"$exe" --seconds 3 --data-dir "$dir/w" --seed 7 > /dev/null
sqlite3 "$dir/w/preferences.sqlite" "update prefs set ival=1 where key='Restaurant_HireEmployee'"
"$exe" --seconds 40 --data-dir "$dir/w" --seed 7 --summary-json "$dir/w.json" > /dev/null
[ "$(value "$dir/w.json" workers.count)" = 1 ] || fail "employee level 1 should hire one worker"
[ "$(value "$dir/w.json" workers.deliveries)" -gt 0 ] || fail "the worker delivered nothing in 40 s"
[ "$(value "$dir/w.json" game.cash)" -gt 0 ] || fail "the worker's deliveries raised no cash"
[ "$(value "$dir/w.json" workers.automatedEarnings)" -gt 0 ] || fail "no automated earnings from the worker's deliveries"
grep -q '\[TUTORIAL\] Adding 1 workers' "$dir/w/gorvenna.log" || fail "the spawn loop did not hire the saved worker"
# The remote InstantUnlockSites opens floor 0's market corridor at set-up: the market stands beside the
# restaurant, the game center's corridor shows, and the built corridor is saved for the next launch.
printf '{"InstantUnlockSites": "Corridor_Market"}' > "$dir/instant.json"
"$exe" --seconds 7 --data-dir "$dir/ms" --seed 5 --remote-config "$dir/instant.json" --summary-json "$dir/ms1.json" > /dev/null 2>&1
[ "$(value "$dir/ms1.json" venues.count)" = 2 ] || fail "the instantly opened corridor did not set the market up"
[ "$(value "$dir/ms1.json" floors.sites)" = "Idle_Corner:shown,Corridor_Market:built,Corridor_GameCenter:shown" ] ||
  fail "floor 0's sites after the market's corridor: $(value "$dir/ms1.json" floors.sites)"
[ "$(sqlite3 "$dir/ms/preferences.sqlite" "select ival from prefs where key='FirstMall_Corridor_Market_remaining'")" = 0 ] ||
  fail "the market's corridor is not saved as built"
"$exe" --seconds 7 --data-dir "$dir/ms" --seed 5 --summary-json "$dir/ms2.json" > /dev/null 2>&1
[ "$(value "$dir/ms2.json" venues.count)" = 2 ] || fail "the market is not set up again from the save"
# F round the three floors and back to floor 0: the restaurant is set up again and serves customers.
printf '8 key_down F\n8.1 key_up F\n10 key_down F\n10.1 key_up F\n12 key_down F\n12.1 key_up F\n' > "$dir/round.txt"
"$exe" --seconds 24 --data-dir "$dir/vr" --seed 5 --debug-keys --script "$dir/round.txt" --summary-json "$dir/vr.json" > /dev/null
[ "$(value "$dir/vr.json" floors.active)" = 0 ] || fail "three switches should come back to floor 0"
[ "$(value "$dir/vr.json" venues.count)" = 1 ] || fail "one restaurant expected after the round of floors"
[ "$(value "$dir/vr.json" venues.Restaurant.tables)" = 4 ] || fail "the restaurant's tables are not back"
[ "$(value "$dir/vr.json" venues.customers)" -ge 1 ] || fail "no customers in the restaurant after the round of floors"
[ "$(grep -c '\[TUTORIAL\] Adding' "$dir/vr/gorvenna.log")" = 2 ] || fail "the spawn loop should start once per visit of floor 0"
# Promotions: with the remote switch on and a short timer, the first closed interstitial (asked for with
# the I debug key, shown by the ad stand-in) shows promotion 0 and stores its index and date; the
# ad-engagement counter counts it.
printf '{"IAPPromotions": true, "TimerForPromotion": 5, "AnzuEnabled": true}' > "$dir/promo-rc.json"
printf '8 key_down I\n8.1 key_up I\n' > "$dir/promo.txt"
"$exe" --seconds 14 --data-dir "$dir/p" --debug-keys --script "$dir/promo.txt" --remote-config "$dir/promo-rc.json" \
  --summary-json "$dir/p.json" > /dev/null 2>&1
grep -q '\[PROMOTIONS\] Showing promotion 0: StarterBundlePromotion' "$dir/p/gorvenna.log" || fail "no promotion after an interstitial"
grep -q '"promotions.showing": "StarterBundlePromotion"' "$dir/p.json" || fail "promotion popup not on screen"
pref() { sqlite3 "$1/preferences.sqlite" "SELECT coalesce(ival, fval, sval) FROM prefs WHERE key='$2'" 2>/dev/null; }
[ "$(pref "$dir/p" last-shown-promotion)" = 0 ] || fail "last-shown-promotion not stored"
[ -n "$(pref "$dir/p" last-promotion-date)" ] || fail "last-promotion-date not stored"
[ "$(pref "$dir/p" skan_int_impression_count)" = 1 ] || fail "closed interstitial not counted"
grep -q '\[SKAN\] Checking Ad events. Int: 1, Rewarded: 0' "$dir/p/gorvenna.log" || fail "no ad-tier check"

# The frame-rate measurement: once per install, after a minute of play; 15 frames a second lowers graphics.
"$exe" --seconds 70 --data-dir "$dir/fps" > /dev/null 2>&1
"$exe" --seconds 70 --data-dir "$dir/fps" > /dev/null 2>&1
[ "$(grep -c '"provider":"firebase","event":"FPS_60"' "$dir/fps/analytics.jsonl")" = 1 ] || fail "FPS_60 not sent exactly once over two launches"
grep -q 'AVG FPS: 6' "$dir/fps/gorvenna.log" || fail "no AVG FPS line"
[ "$(pref "$dir/fps" fps_event_sent)" = 1 ] || fail "fps_event_sent not stored"
"$exe" --seconds 70 --fps 15 --data-dir "$dir/slow" > /dev/null 2>&1
grep -q '"event":"FPS_20"' "$dir/slow/analytics.jsonl" || fail "slow frame rate not reported as FPS_20"
[ "$(pref "$dir/slow" use-low-graphics)" = 1 ] || fail "slow frame rate did not lower graphics"

# Billboards: switched on remotely, the stand-in plays an ad on floor 0's billboard and its frame is fitted.
"$exe" --seconds 8 --data-dir "$dir/bb" --remote-config "$dir/promo-rc.json" --billboards "playback-after=2,aspect=1.6x0.9" \
  --summary-json "$dir/bb.json" > /dev/null 2>&1
grep -q '"billboards.active": "1"' "$dir/bb.json" || fail "billboard not active"
grep -q '"billboards.playing": "1"' "$dir/bb.json" || fail "billboard ad not playing"
grep -q '\[ANZU\] Billboard Billboard fitted to its ad: 1.76 x 1.04' "$dir/bb/gorvenna.log" || fail "billboard frame not fitted"
"$exe" --seconds 4 --data-dir "$dir/bb0" --summary-json "$dir/bb0.json" > /dev/null 2>&1
grep -q '"billboards.active": "0"' "$dir/bb0.json" || fail "billboard active without the remote switch"
# The HUD: the cash counter shows the saved wallet once the game has started; the side buttons are in.
mkdir -p "$dir/h"
sqlite3 "$dir/h/preferences.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT); INSERT INTO prefs(key, type, ival) VALUES('money', 0, 4321)"
"$exe" --seconds 4 --data-dir "$dir/h" --seed 2 --summary-json "$dir/h.json" > /dev/null
grep -q '"hud.cash": "4321"' "$dir/h.json" || fail "the cash counter does not show the saved money"
grep -q '"hud.items": "[^"]*shop' "$dir/h.json" || fail "the store button is not shown after start"
# The floors window (debug key E) enters an unlocked floor behind its fade and leaves no window open.
mkdir -p "$dir/w"
"$exe" --seconds 1 --data-dir "$dir/w" > /dev/null 2>&1
sqlite3 "$dir/w/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 5000), ('floor-floor-1-unlocked', 0, 1);"
printf '5 key_down E\n5.1 key_up E\n5.6 pointer_down 830 1040\n5.7 pointer_up 830 1040\n' > "$dir/floorswin.txt"
"$exe" --seconds 5.5 --data-dir "$dir/w" --seed 5 --debug-keys --script "$dir/floorswin.txt" --summary-json "$dir/w1.json" > /dev/null 2>&1
grep -q '"ui.popups": "FloorsControllerUI"' "$dir/w1.json" || fail "E did not open the floors window"
grep -q '"floors.rows": "Selected,Selectable,NotSelectable"' "$dir/w1.json" || fail "floors window rows"
"$exe" --seconds 9 --data-dir "$dir/w" --seed 5 --debug-keys --script "$dir/floorswin.txt" --summary-json "$dir/w2.json" > /dev/null 2>&1
grep -q '"floors.active": "1"' "$dir/w2.json" || fail "the floors window did not enter floor 1"
grep -q '"ui.popups": ""' "$dir/w2.json" || fail "a window is left open after a floor switch"

# Quests and settings open from the HUD's buttons (screen points in screen-points.md).
HUD_QUESTS_POINT="980 1660"
HUD_SETTINGS_POINT="990 1830"
{
  mkdir -p "$dir/q"
  "$exe" --seconds 1 --data-dir "$dir/q" > /dev/null 2>&1
  sqlite3 "$dir/q/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 5000), ('TutorialArrowShown', 0, 1);"
  printf "5 pointer_down $HUD_QUESTS_POINT\n5.1 pointer_up $HUD_QUESTS_POINT\n6 pointer_down 860 1320\n6.05 pointer_up 860 1320\n6.1 pointer_down 860 1320\n6.15 pointer_up 860 1320\n7 pointer_down 940 1630\n7.1 pointer_up 940 1630\n" > "$dir/quests.txt"
  "$exe" --seconds 8 --data-dir "$dir/q" --seed 5 --script "$dir/quests.txt" --summary-json "$dir/q.json" > /dev/null 2>&1
  grep -q '"game.cash": "5200"' "$dir/q.json" || fail "the quest reward was not paid exactly once"
  grep -q '"quests.badge": "0"' "$dir/q.json" || fail "quest badge not cleared"
  grep -q '"ui.popups": ""' "$dir/q.json" || fail "quests window left open"
  grep -q '"game.timeScale": "1"' "$dir/q.json" || fail "time scale not restored after the quests window"
}
{
  printf "5 pointer_down $HUD_SETTINGS_POINT\n5.1 pointer_up $HUD_SETTINGS_POINT\n6 pointer_down 740 1160\n6.1 pointer_up 740 1160\n" > "$dir/settings.txt"
  "$exe" --seconds 7 --data-dir "$dir/st" --seed 5 --script "$dir/settings.txt" > /dev/null 2>&1
  [ "$(sqlite3 "$dir/st/preferences.sqlite" "SELECT ival FROM prefs WHERE key='musicState'")" = 0 ] || fail "music not switched off"
}
# Ads: a returning player away two hours, in no-ads mode with interstitials standing in for rewarded ads,
# presses the welcome-back prompt's claim button and is paid the offline reward (120 min x 0.5 x 100/min).
printf '{"InterstitialsOnNoAds": true}' > "$dir/noads.json"
"$exe" --seconds 12 --data-dir "$dir/w" --seed 4 --now 2026-03-01T10:00:00 --remote-config "$dir/noads.json" > /dev/null 2>&1
sqlite3 "$dir/w/preferences.sqlite" "update prefs set ival=100 where key='last_minute_earnings';
  insert or replace into prefs(key, type, ival) values('pelk-no-ads', 0, 1)"
printf '14 pointer_down 540 740\n14.1 pointer_up 540 740\n' > "$dir/claim.txt"
"$exe" --seconds 16 --data-dir "$dir/w" --seed 4 --now 2026-03-01T12:00:00 --remote-config "$dir/noads.json" \
  --script "$dir/claim.txt" --summary-json "$dir/w.json" > /dev/null 2>&1
grep -q '"event":"IdleMoneyRewardCollected"' "$dir/w/analytics.jsonl" || fail "welcome-back reward not collected"
if grep -q 'IdleMoneyRewardRejected' "$dir/w/analytics.jsonl"; then fail "welcome-back reward rejected"; fi
[ "$(value "$dir/w.json" ads.rewardedShown)" = 1 ] || fail "the claim should ask for one rewarded ad"
[ "$(value "$dir/w.json" game.cash)" -gt 5900 ] || fail "offline reward not paid: cash $(value "$dir/w.json" game.cash)"
# The periodic trigger (every 10 s) over 120 s: the first paced request opens the review flow once; then
# interstitials come no closer than the 30 s interval (every 10 s would make about ten).
printf '{"UsePeriodicInterstitialTrigger": true, "InterstitialTriggerPeriodic": 10, "InterstitialInterval": 30,
  "NoInterstitialPeriodAtStart": 10, "InterstitialToggleDelay": 5}' > "$dir/periodic.json"
"$exe" --seconds 120 --data-dir "$dir/i" --seed 4 --remote-config "$dir/periodic.json" --summary-json "$dir/i.json" > /dev/null 2>&1
shown="$(value "$dir/i.json" ads.interstitialsShown)"
[ "$shown" -ge 2 ] && [ "$shown" -le 4 ] || fail "expected 2 to 4 paced interstitials 30 s apart, got $shown"
[ "$(value "$dir/i.json" ads.reviewFlows)" = 1 ] || fail "expected one review flow"
[ "$(grep -c '\[REVIEW\] Initiating play review' "$dir/i/gorvenna.log")" = 1 ] || fail "review flows stacked"
[ "$(sqlite3 "$dir/i/preferences.sqlite" "select ival from prefs where key='user-rated'")" = 1 ] || fail "user-rated not stored"
grep -q '\[INTERSTITIAL\] Allow set: True' "$dir/i/gorvenna.log" || fail "interstitials never switched on"
# The review stand-in erring: no key, the flow is tried again at the next passing request.
"$exe" --seconds 60 --data-dir "$dir/e" --seed 4 --remote-config "$dir/periodic.json" --review request=error > /dev/null 2>&1
grep -q '\[REVIEW\] Review Error: InternalError' "$dir/e/gorvenna.log" || fail "review error not logged"
[ "$(grep -c '\[REVIEW\] Initiating play review' "$dir/e/gorvenna.log")" -ge 2 ] || fail "an erring review is not retried"
# Opened from the day-3 reminder: acted on once.
"$exe" --seconds 8 --data-dir "$dir/n" --opened-from-notification Day3 > /dev/null 2>&1
grep -q '\[NOTIFICATIONS\] App opened through notifications. Data: Day3' "$dir/n/gorvenna.log" || fail "reminder opening not noticed"
[ "$(grep -c '"event":"NotificationAccept_Day3"' "$dir/n/analytics.jsonl")" -ge 1 ] || fail "NotificationAccept_Day3 not logged"
# The store: the joystick walks the player onto floor 0's store pad (11.5, -2.5), which opens the
# store; the free daily offer and the double-income boost are taken by their tile points, then the close
# button. The ledger and the free offer's used flag are saved; after a restart the store reads both
# back, and the taken free offer (shown as claimed) cannot be taken again.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 200 1305\n8.1 pointer_up 200 1305\n9 pointer_down 200 765\n9.1 pointer_up 200 765\n10 pointer_down 990 1840\n10.1 pointer_up 990 1840\n' > "$dir/store.txt"
"$exe" --seconds 12 --data-dir "$dir/st" --seed 4 --script "$dir/store.txt" --summary-json "$dir/st1.json" > /dev/null 2>&1
[ "$(value "$dir/st1.json" store.initialized)" = True ] || fail "store not initialized"
[ "$(value "$dir/st1.json" store.ledger)" = 2 ] || fail "store ledger should hold 2 entries, got $(value "$dir/st1.json" store.ledger)"
[ "$(value "$dir/st1.json" store.open)" = False ] || fail "the close button did not close the store"
[ "$(value "$dir/st1.json" store.windows)" = 1 ] || fail "more or less than one store window"
grep -q '"event":"ATM_Shop_Open"' "$dir/st/analytics.jsonl" || fail "store opening not reported"
prefs() { sqlite3 "$dir/st/preferences.sqlite" "select coalesce(sval, ival) from prefs where key='$1'"; }
[ "$(prefs pelk-shop-data)" = '{"allTransactions":[{"OfferID":"offer-daily-free-cash"},{"OfferID":"offer-double-income"}]}' ] ||
  fail "stored ledger: $(prefs pelk-shop-data)"
[ "$(prefs offer-daily-free-cash_IsUsed)" = 1 ] || fail "free daily offer not marked used"
case "$(prefs Daily_CachedOffers)" in offer-daily-free-cash,*,*,) ;; *) fail "daily rotation not cached: $(prefs Daily_CachedOffers)" ;; esac
[ -n "$(prefs Daily_EndOfRotation)" ] || fail "daily rotation has no deadline"
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 200 1305\n8.1 pointer_up 200 1305\n' > "$dir/store2.txt"
"$exe" --seconds 9 --data-dir "$dir/st" --seed 4 --script "$dir/store2.txt" --summary-json "$dir/st2.json" > /dev/null 2>&1
[ "$(value "$dir/st2.json" store.open)" = True ] || fail "the store pad did not open the store after a restart"
[ "$(value "$dir/st2.json" store.ledger)" = 2 ] || fail "after a restart the taken free offer was taken again or the ledger lost"
[ "$(prefs offer-daily-free-cash_IsUsed)" = 1 ] || fail "free daily offer no longer marked used after a restart"
# Arcade visits opened with --minigame (as the machine would): the floor comes back, each visit event is
# sent once and the wallet grows by exactly the game's payout of its stored best run.
# The end of a run is closed by taps at 540 575, a point that only the "no" buttons take: the end
# panel's no thanks, the start panel's quit and the quit panel's no thanks. Taps there while a game
# waits for its end do nothing, so they need no exact timing.
spray() {  # from, to: a tap every half second
  awk -v a="$1" -v b="$2" 'BEGIN { for (t = a; t <= b; t += 0.5) printf "%.1f pointer_down 540 575\n%.1f pointer_up 540 575\n", t, t + 0.1 }'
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

# Moto: start, press to ride straight into traffic until the crash (whenever the seed's traffic brings
# it), decline the revival, quit and decline the multiplier. Every seed from 0 to 7 crashes in time; a
# seed whose first car is in the bike's lane crashes before any overtake and pays 0.
for seed in 0 1 2 3 4 5 6 7; do
  { printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n9 pointer_down 540 1300\n9.1 pointer_up 540 1300\n'; spray 10 40; } > "$dir/moto.txt"
  "$exe" --seconds 44 --data-dir "$dir/moto$seed" --seed "$seed" --debug-keys --minigame Moto --script "$dir/moto.txt" --summary-json "$dir/moto$seed.json" > /dev/null 2>&1
  check_visit Moto "$dir/moto$seed" "$dir/moto$seed.json" MotoHighScore 2
  echo "moto seed $seed: best $best"
  [ "$seed" != 3 ] || [ "$best" -gt 0 ] || fail "seed 3 should overtake before its crash"
done

# Hoop: start, one throw from 314 600 that drops clean into the hoop's first place (+3 points, +3 s),
# then the 30 s clock runs out (about 41.6 s into the run); decline the extra time and quit.
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n10 pointer_down 314 600\n10.1 pointer_up 314 600\n'; spray 44 52; } > "$dir/hoop.txt"
"$exe" --seconds 56 --data-dir "$dir/hoop" --seed 3 --debug-keys --minigame Hoop --script "$dir/hoop.txt" --summary-json "$dir/hoop.json" > /dev/null 2>&1
check_visit Hoop "$dir/hoop" "$dir/hoop.json" BallerHighScore 1
[ "$best" = 3 ] || fail "the clean throw should have scored 3, stored $best"
grep -q '^I Clean$' "$dir/hoop/gorvenna.log" || fail "no clean basket logged"

# Glide: start, one tap wakes the bird, no more taps: it falls onto the ground; decline the revival, quit.
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n10 pointer_down 540 1300\n10.1 pointer_up 540 1300\n'; spray 13 21; } > "$dir/glide.txt"
"$exe" --seconds 25 --data-dir "$dir/glide" --seed 3 --debug-keys --minigame Glide --script "$dir/glide.txt" --summary-json "$dir/glide.json" > /dev/null 2>&1
check_visit Glide "$dir/glide" "$dir/glide.json" GlideHighScore 20
grep -q '^I False$' "$dir/glide/gorvenna.log" || fail "the glide crash was not logged"
# taps X Y FROM EVERY COUNT: COUNT taps of 0.1 s at one point.
taps() { awk -v x="$1" -v y="$2" -v t="$3" -v e="$4" -v n="$5" \
  'BEGIN { for (i = 0; i < n; i++) printf "%g pointer_down %s %s\n%g pointer_up %s %s\n", t + i * e, x, y, t + i * e + 0.1, x, y }'; }
# The basketball arcade: start, then the same upward swipe (300 -> 1175, judged within 0.1 s) every 3 s
# through level 1, so the run ends short of the 30-point goal; then repeated taps where only the offer's
# no-thanks and then the start panel's quit sit, then the quit panel's no-thanks. The wallet grows by
# 5 x the run's score (the visit's only run, so its high score).
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n'
  for t in 10 13 16 19 22 25 28 31 34 37 40; do printf '%s pointer_down 540 300\n%s.05 pointer_move 540 1175\n%s.1 pointer_up 540 1175\n' $t $t $t; done
  taps 540 610 47 0.5 10; taps 540 540 53 0.5 6; } > "$dir/basketball.txt"
"$exe" --seconds 60 --data-dir "$dir/b" --seed 3 --debug-keys --minigame Basketball --script "$dir/basketball.txt" --summary-json "$dir/b.json" > /dev/null 2>&1
[ "$(value "$dir/b.json" minigames.active)" = "" ] || fail "the basketball scene is still loaded after the visit"
[ "$(value "$dir/b.json" floors.loaded)" = 1 ] || fail "the floor did not come back after the basketball visit"
best="$(sqlite3 "$dir/b/preferences.sqlite" "select ival from prefs where key='BasketballHighScore'")"
[ -n "$best" ] && [ "$best" -gt 0 ] && [ "$best" -lt 30 ] || fail "basketball high score should be a level-1 score, got '$best'"
[ "$(value "$dir/b.json" game.cash)" = "$((best * 5))" ] || fail "the wallet should hold 5 x $best, got $(value "$dir/b.json" game.cash)"
[ "$(value "$dir/b.json" minigames.paid)" = "$((best * 5))" ] || fail "the basketball visit paid $(value "$dir/b.json" minigames.paid)"
# Skee-ball: start, then an upward swipe every second until well past the 9 balls and their extra balls;
# then repeated taps at the offer's no-thanks (which also meets the start panel's quit after the 2 s end
# show), then the quit panel's no-thanks. The wallet grows by clamp(points / 5, 0, 500).
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n'
  for t in $(seq 10 30); do printf '%s pointer_down 540 300\n%s.05 pointer_move 540 1200\n%s.1 pointer_up 540 1200\n' $t $t $t; done
  taps 540 610 36 0.5 16; taps 540 540 45 0.5 8; } > "$dir/skeeball.txt"
"$exe" --seconds 52 --data-dir "$dir/k" --seed 3 --debug-keys --minigame Skeeball --script "$dir/skeeball.txt" --summary-json "$dir/k.json" > /dev/null 2>&1
[ "$(value "$dir/k.json" minigames.active)" = "" ] || fail "the skee-ball scene is still loaded after the visit"
[ "$(value "$dir/k.json" floors.loaded)" = 1 ] || fail "the floor did not come back after the skee-ball visit"
points="$(value "$dir/k.json" skeeball.lastRunPoints)"
[ -n "$points" ] && [ "$points" -gt 0 ] || fail "no skee-ball run was paid"
pay=$((points / 5)); [ "$pay" -gt 500 ] && pay=500
[ "$(value "$dir/k.json" game.cash)" = "$pay" ] || fail "the wallet should hold clamp($points / 5, 0, 500) = $pay, got $(value "$dir/k.json" game.cash)"
hs="$(sqlite3 "$dir/k/preferences.sqlite" "select ival from prefs where key='HS_Skeeball'")"
[ -n "$hs" ] && [ "$hs" -ge "$points" ] || fail "HS_Skeeball ($hs) should be at least the run's points ($points)"
# A machine whose scene is not in the build list is refused with an error line.
"$exe" --seconds 8 --data-dir "$dir/m2" --debug-keys --minigame Nowhere --summary-json "$dir/m2.json" > /dev/null 2>&1
grep -q "\[MINIGAMES\] Cannot open 'Nowhere'" "$dir/m2/gorvenna.log" || fail "an unknown mini-game was not refused"
[ "$(value "$dir/m2.json" floors.loaded)" = 1 ] || fail "a refused mini-game unloaded the floor"

# The info desk on floor 0: with 1000 saved, the player walks into the desk's upgrade area (-5, -2.8),
# stands until the player's popup opens, and presses the first slot's cash button (Speed, 20).
"$exe" --seconds 3 --data-dir "$dir/u" > /dev/null 2>&1
sqlite3 "$dir/u/preferences.sqlite" "update prefs set ival=1000 where key='money'"
printf '4.2 joystick -0.873 -0.489\n5.65 joystick 0 0\n7.5 pointer_down 840 1210\n7.6 pointer_up 840 1210\n' > "$dir/desk.txt"
"$exe" --seconds 9 --data-dir "$dir/u" --script "$dir/desk.txt" --summary-json "$dir/u.json" > /dev/null 2>&1
[ "$(pref "$dir/u" InfoDesk_Speed)" = 1 ] || fail "the info desk's first cash button did not raise InfoDesk_Speed to 1"
[ "$(pref "$dir/u" money)" = 980 ] || fail "the Speed upgrade should have cost 20 of 1000, money is $(pref "$dir/u" money)"
grep -q '"upgrades.bought": "1"' "$dir/u.json" || fail "one upgrade bought is not in the summary"
grep -q '"event":"Player_Speed_Bought".*"level":"1"' "$dir/u/analytics.jsonl" || fail "no Player_Speed_Bought event"
# The restaurant's upgrade area (6, 2.2): with 1000 saved, the player walks in, the venue's popup opens, and
# its first slot's cash button hires an employee for 120 scaled by the restaurant's price factor 1.5.
"$exe" --seconds 3 --data-dir "$dir/vu" > /dev/null 2>&1
sqlite3 "$dir/vu/preferences.sqlite" "update prefs set ival=1000 where key='money'"
printf '4.2 joystick 0.939 0.344\n5.8 joystick 0 0\n7.5 pointer_down 840 1260\n7.6 pointer_up 840 1260\n' > "$dir/venueup.txt"
"$exe" --seconds 11 --data-dir "$dir/vu" --script "$dir/venueup.txt" --summary-json "$dir/vu.json" > /dev/null 2>&1
[ "$(pref "$dir/vu" Restaurant_HireEmployee)" = 1 ] || fail "the restaurant's HireEmployee cash button did not raise Restaurant_HireEmployee to 1"
[ "$(pref "$dir/vu" money)" = 820 ] || fail "hiring should have cost 180 of 1000, money is $(pref "$dir/vu" money)"
[ "$(value "$dir/vu.json" workers.count)" = 1 ] || fail "the bought employee was not hired: workers.count $(value "$dir/vu.json" workers.count)"
grep -q 'Upgraded HireEmployee for Restaurant' "$dir/vu/gorvenna.log" || fail "no venue upgrade line in the log"

# Idle boxes fill while the game is closed: two hours later the Lobby box (cap 300, 2 a second) is full.
# A fresh save: one dated later than --now would drain the box (a clock set back counts against it).
"$exe" --seconds 6 --data-dir "$dir/io" --now 2024-05-01T10:00:00 > /dev/null 2>&1
[ -n "$(pref "$dir/io" Idle_Lobby_SaveDate)" ] || fail "the Lobby box saved no date"
"$exe" --seconds 5 --data-dir "$dir/io" --now 2024-05-01T12:00:00 --summary-json "$dir/io.json" > /dev/null 2>&1
grep -q 'Candy shop started with: 300 dollars\.' "$dir/io/gorvenna.log" || fail "the Lobby box was not filled offline"
grep -q '"idle.Lobby.gold": "300"' "$dir/io.json" || fail "the Lobby box does not hold its cap after two hours"

# Whack-a-mole: start, tap the three holes while the first mole is up (one whack, two lids), tap them again
# later (a third lid ends the run), decline the continue, quit and decline the multiplier. 5 per mole.
printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n' > "$dir/wam-script.txt"
for t in 8.6:250 8.75:540 8.9:830 11:830 11.15:540 11.3:250; do
  printf '%s pointer_down %s 1100\n%s pointer_up %s 1100\n' "${t%%:*}" "${t##*:}" "$(awk -v t="${t%%:*}" 'BEGIN { print t + 0.05 }')" "${t##*:}" >> "$dir/wam-script.txt"
done
printf '13.5 pointer_down 540 610\n13.6 pointer_up 540 610\n15 pointer_down 540 600\n15.1 pointer_up 540 600\n17 pointer_down 540 540\n17.1 pointer_up 540 540\n' >> "$dir/wam-script.txt"
"$exe" --seconds 22 --data-dir "$dir/wam" --seed 3 --debug-keys --minigame WhackAMole --script "$dir/wam-script.txt" --summary-json "$dir/wam.json" > /dev/null 2>&1
[ "$(value "$dir/wam.json" minigames.visits)" = 1 ] || fail "the whack-a-mole visit did not open once"
[ "$(value "$dir/wam.json" floors.loaded)" = 1 ] || fail "the floor did not come back after whack-a-mole"
whacked="$(sqlite3 "$dir/wam/preferences.sqlite" "select ival from prefs where key='High Score'")"
[ "$whacked" = 1 ] || fail "one mole should have been whacked, the high score is '$whacked'"
[ "$(value "$dir/wam.json" game.cash)" = "$((whacked * 5))" ] || fail "the wallet should hold 5 x $whacked"
# Air hockey: start, forward strokes at the puck and pull-backs from the side for the 60 s run, then decline,
# quit and decline. The strokes score, and the visit pays 15 per goal of the player.
awk 'BEGIN { print "8 pointer_down 540 810"; print "8.1 pointer_up 540 810";
  for (k = 0; k < 28; k++) { t = 9 + k * 2; dx = (k % 3 - 1) * 30;
    printf "%.2f pointer_down 540 450\n", t;
    for (j = 1; j <= 6; j++) printf "%.2f pointer_move %d %d\n", t + j * 0.05, 540 + j * dx, 450 + j * 100;
    printf "%.2f pointer_up %d 1050\n", t + 0.4, 540 + 6 * dx;
    printf "%.2f pointer_down 100 1000\n", t + 1.0;
    for (j = 1; j <= 5; j++) printf "%.2f pointer_move %d %d\n", t + 1.0 + j * 0.05, 100 + j * 40, 1000 - j * 110;
    printf "%.2f pointer_up 300 450\n", t + 1.35; }
  print "71.5 pointer_down 540 610"; print "71.6 pointer_up 540 610"; print "73 pointer_down 540 600";
  print "73.1 pointer_up 540 600"; print "75 pointer_down 540 540"; print "75.1 pointer_up 540 540" }' > "$dir/hockey-script.txt"
"$exe" --seconds 80 --data-dir "$dir/hockey" --seed 5 --debug-keys --minigame AirHockey --script "$dir/hockey-script.txt" --summary-json "$dir/hockey.json" > /dev/null 2>&1
[ "$(value "$dir/hockey.json" minigames.visits)" = 1 ] || fail "the air hockey visit did not open once"
[ "$(value "$dir/hockey.json" minigames.active)" = "" ] || fail "the air hockey scene is still loaded after the visit"
goals="$(sqlite3 "$dir/hockey/preferences.sqlite" "select ival from prefs where key='AIR_HOCKEY_HIGHSCORE'")"
[ "${goals:-0}" -ge 1 ] || fail "the strokes scored no air hockey goal"
[ "$(value "$dir/hockey.json" minigames.paid)" = "$((goals * 15))" ] || fail "the visit should pay 15 x $goals"
[ "$(value "$dir/hockey.json" game.cash)" = "$((goals * 15))" ] || fail "the wallet should hold 15 x $goals"
# The prize wheel on floor 0: walk from spawn into its zone and stop there until it opens, spin, take the free claim; walk back into the
# zone from the stand point beside it, spin again, claim through an ad. Every money prize reaches the wallet; boosts start otherwise.
printf '4 joystick 0.868 -0.496\n6.1 joystick 0 0\n8 pointer_down 540 400\n8.1 pointer_up 540 400\n18 pointer_down 540 400\n18.1 pointer_up 540 400\n20 pointer_down 540 400\n20.1 pointer_up 540 400\n22 joystick 0.864 0.504\n22.75 joystick 0 0\n25 pointer_down 540 400\n25.1 pointer_up 540 400\n37 pointer_down 540 400\n37.1 pointer_up 540 400\n39 pointer_down 540 400\n39.1 pointer_up 540 400\n' > "$dir/wheel.txt"
"$exe" --seconds 48 --data-dir "$dir/lw" --seed 5 --script "$dir/wheel.txt" --summary-json "$dir/lw.json" > /dev/null 2>&1
[ "$(sqlite3 "$dir/lw/preferences.sqlite" "select ival from prefs where key='Lottery_free_claimed'")" = 1 ] || fail "the free wheel claim was not recorded"
[ "$(value "$dir/lw.json" wheel.claims)" = 2 ] || fail "the wheel should have granted two prizes, got $(value "$dir/lw.json" wheel.claims)"
[ "$(value "$dir/lw.json" wheel.state)" = Closed ] || fail "the wheel did not close after its second claim"
[ "$(grep -c 'Rewarded: wheel_of_fortune_rewarded' "$dir/lw/gorvenna.log")" = 1 ] || fail "the second wheel claim did not ask for one ad"
prizes="$(awk '$2 == "MONEY" { s += $3 } END { print s + 0 }' "$dir/lw/gorvenna.log")"
[ "$(value "$dir/lw.json" game.cash)" = "$prizes" ] || fail "the wallet should hold the wheel's money prizes ($prizes)"

# Store grants: the free cash offer and the rush pack (3 rush tickets, 1 VIP ticket) are taken once;
# cash and "rushTicket" rise once, and stay so after a restart that takes nothing.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 200 1305\n8.1 pointer_up 200 1305\n9 pointer_down 540 765\n9.1 pointer_up 540 765\n10 pointer_down 990 1840\n10.1 pointer_up 990 1840\n' > "$dir/grant.txt"
"$exe" --seconds 12 --data-dir "$dir/g" --seed 4 --script "$dir/grant.txt" --summary-json "$dir/g1.json" > /dev/null 2>&1
[ "$(value "$dir/g1.json" game.cash)" = 250 ] || fail "the cash grant should give 250, got $(value "$dir/g1.json" game.cash)"
[ "$(value "$dir/g1.json" boosts.rushTickets)" = 3 ] || fail "the rush pack should give 3 rush tickets"
[ "$(value "$dir/g1.json" boosts.vipTickets)" = 1 ] || fail "the rush pack should give 1 VIP ticket"
grep -q 'Rush Pack Purchased' "$dir/g/gorvenna.log" || fail "no purchase line for the rush pack"
[ "$(pref "$dir/g" rushTicket)" = 3 ] || fail "rushTicket not stored"
"$exe" --seconds 5 --data-dir "$dir/g" --seed 4 --summary-json "$dir/g2.json" > /dev/null 2>&1
[ "$(value "$dir/g2.json" game.cash)" = 250 ] || fail "after a restart the granted cash changed: $(value "$dir/g2.json" game.cash)"
[ "$(pref "$dir/g" rushTicket)" = 3 ] || fail "after a restart rushTicket changed"

# Cash lands a second after the purchase: a quit half a second after it keeps the cash.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 200 1305\n8.1 pointer_up 200 1305\n' > "$dir/quit.txt"
"$exe" --seconds 8.6 --data-dir "$dir/q5" --seed 4 --script "$dir/quit.txt" > /dev/null 2>&1
[ "$(pref "$dir/q5" money)" = 250 ] || fail "a quit 0.5 s after the cash grant lost it: money=$(pref "$dir/q5" money)"

# Money bags: the store's money-bag offer places three bags beside the player; walking onto them opens
# the bag prompt (a free claim), whose claim pays one bag's preset reward.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 880 765\n8.1 pointer_up 880 765\n9 pointer_down 990 1840\n9.1 pointer_up 990 1840\n10 joystick 1 0\n10.6 joystick 0 0\n12 pointer_down 540 740\n12.1 pointer_up 540 740\n' > "$dir/bag.txt"
"$exe" --seconds 14 --data-dir "$dir/mb" --seed 4 --script "$dir/bag.txt" --summary-json "$dir/mb.json" > /dev/null 2>&1
[ "$(grep -c 'Spawn bag' "$dir/mb/gorvenna.log")" = 3 ] || fail "the money-bag offer should place 3 bags"
[ "$(value "$dir/mb.json" pickups.bags)" = 2 ] || fail "one bag should be collected, $(value "$dir/mb.json" pickups.bags) left"
cash="$(value "$dir/mb.json" game.cash)"
[ "$cash" -ge 800 ] && [ "$cash" -le 1199 ] || fail "a collected store bag should pay 800 to 1199, got $cash"
grep -q '"event":"MoneyBagCollected_Free"' "$dir/mb/analytics.jsonl" || fail "bag collection not reported"

# Floor 0's market, opened remotely with its apple shelf (register 1 comes with the market): the joystick walks
# the player down the corridor (x 0) to the apple supply (-1, -24.1), where it takes five apples, and on to
# the shelf's refill zone (-5, -22.8). Shoppers arrive from the door every 5 s, take apples from the shelf
# and pay at the register: at least one checkout within 90 s. The bread supply stays hidden without its
# shelf, so no shopper looks for bread.
printf '{"InstantUnlockSites": "Corridor_Market;Shelf_Apples"}' > "$dir/market.json"
printf '4 joystick 0 -1\n10.07 joystick 0 0\n15.5 joystick -0.968 0.252\n16.8 joystick 0 0\n' > "$dir/stock.txt"
"$exe" --seconds 90 --data-dir "$dir/mk" --seed 5 --remote-config "$dir/market.json" --script "$dir/stock.txt" \
  --summary-json "$dir/mk.json" > /dev/null 2>&1
checkouts="$(value "$dir/mk.json" market.checkouts)"; sold="$(value "$dir/mk.json" market.itemsSold)"
cash="$(value "$dir/mk.json" game.cash)"
[ "$checkouts" -ge 1 ] || fail "no market checkout was paid within 90 s"
[ "$sold" -ge "$checkouts" ] || fail "the market sold $sold items over $checkouts checkouts"
[ "$cash" -gt 0 ] || fail "the market's checkouts raised no cash"
if grep -q "Can't find shelf for" "$dir/mk/gorvenna.log"; then fail "a shopper looked for goods the market has no shelf for"; fi
[ "$(sqlite3 "$dir/mk/preferences.sqlite" "select ival from prefs where key='Market_Shelf_Apples_remaining'")" = 0 ] ||
  fail "the apple shelf was not opened remotely"

# Floor 1's gym, opened remotely after the spa's corridor, with the player on floor 1 by F: gym customers
# arrive and work out on the treadmills, which need no items, and pay for it within 90 s.
printf '{"InstantUnlockSites": "Corridor_Spa;Corridor_Gym"}' > "$dir/gym.json"
"$exe" --seconds 90 --data-dir "$dir/gy" --seed 5 --debug-keys --script "$dir/floor1.txt" --remote-config "$dir/gym.json" \
  --summary-json "$dir/gy.json" > /dev/null 2>&1
[ "$(value "$dir/gy.json" floors.sites)" = "Corridor_Spa:built,Corridor_Gym:built,Idle_Poolside:shown" ] ||
  fail "floor 1's corridors not opened remotely: $(value "$dir/gy.json" floors.sites)"
[ "$(value "$dir/gy.json" gym.workouts)" -ge 1 ] || fail "no gym workout was paid within 90 s"
[ "$(value "$dir/gy.json" game.cash)" -gt 0 ] || fail "the gym's workouts raised no cash"

# The market's hired worker stocks the apple shelf: shoppers check out with worker-stocked goods.
mkdir -p "$dir/mw"
"$exe" --seconds 1 --data-dir "$dir/mw" > /dev/null 2>&1
sqlite3 "$dir/mw/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('Market_HireEmployee', 0, 1);"
printf '{"InstantUnlockSites": "Corridor_Market;Shelf_Apples"}' > "$dir/mw.json"
"$exe" --seconds 90 --seed 5 --data-dir "$dir/mw" --remote-config "$dir/mw.json" --summary-json "$dir/mw.out" > /dev/null 2>&1
[ "$(value "$dir/mw.out" workers.count)" = 1 ] || fail "the market did not hire its worker"
[ "$(value "$dir/mw.out" market.checkouts)" -ge 1 ] || fail "no checkout with a worker stocking the market"
[ "$(value "$dir/mw.out" workers.automatedEarnings)" -gt 0 ] || fail "the market's checkouts were not paid as worker-stocked"
echo "headless runs: ok"
