#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The player: on floor 0 at spawn 1, the joystick walks it forward (away from the camera) for 1 s and right
# for 0.5 s; at acceleration 40 and top speed 4 it stops about 3.8 forward and 1.8 right of where it stood.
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
