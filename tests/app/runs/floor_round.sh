#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# F round the three floors and back to floor 0: the restaurant is set up again and serves customers.
printf '8 key_down F\n8.1 key_up F\n10 key_down F\n10.1 key_up F\n12 key_down F\n12.1 key_up F\n' > "$dir/round.txt"
"$exe" --seconds 24 --data-dir "$dir/vr" --seed 5 --debug-keys --script "$dir/round.txt" --summary-json "$dir/vr.json" > /dev/null
[ "$(value "$dir/vr.json" floors.active)" = 0 ] || fail "three switches should come back to floor 0"
[ "$(value "$dir/vr.json" venues.count)" = 1 ] || fail "one restaurant expected after the round of floors"
[ "$(value "$dir/vr.json" venues.Restaurant.tables)" = 4 ] || fail "the restaurant's tables are not back"
[ "$(value "$dir/vr.json" venues.customers)" -ge 1 ] || fail "no customers in the restaurant after the round of floors"
[ "$(grep -c '\[TUTORIAL\] Adding' "$dir/vr/gorvenna.log")" = 2 ] || fail "the spawn loop should start once per visit of floor 0"
