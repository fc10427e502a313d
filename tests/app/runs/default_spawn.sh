#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The remote "DefaultSpawnIndex" picks floor 0's spawn point at start-up. With floor 2's scene as the only
# floor (a remote floor list), index 1 puts the player on that floor's spawn point 1; index 9, which has no
# spawn point, leaves him where the game scene put him, with a warning.
floors='{\"floors\": [{\"floorId\": \"floor-2\", \"name\": \"Top\", \"sceneName\": \"Floor2\"}]}'
for index in 1 9; do
  printf '{"DefaultSpawnIndex": %d, "FloorConfigOverride": "%s"}' "$index" "$floors" > "$dir/rc$index.json"
  "$exe" --seconds 6 --data-dir "$dir/d$index" --remote-config "$dir/rc$index.json" --summary-json "$dir/o$index.json" \
    > /dev/null 2>&1 || fail "the run with DefaultSpawnIndex $index failed"
  [ "$(value "$dir/o$index.json" floors.activeScene)" = Floor2 ] || fail "index $index: the floor list was not taken"
done
[ "$(value "$dir/o1.json" player.position)" = "-4.00,0.00,-2.00" ] ||
  fail "index 1: the player is at $(value "$dir/o1.json" player.position), not on spawn point 1"
[ "$(value "$dir/o9.json" player.position)" = "0.00,0.00,0.00" ] ||
  fail "index 9: the player is at $(value "$dir/o9.json" player.position), not where the scene put him"
grep -q 'DefaultSpawnIndex 9 is outside the 3 spawn points; leaving the player where the scene put it' "$dir/d9/gorvenna.log" ||
  fail "index 9: no warning"
! grep -q 'DefaultSpawnIndex' "$dir/d1/gorvenna.log" || fail "index 1: a warning for a spawn point that exists"
