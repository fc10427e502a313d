#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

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
