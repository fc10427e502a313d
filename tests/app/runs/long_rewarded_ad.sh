#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A rewarded ad that plays longer than a minute still pays: the prize wheel's free claim, then its ad claim
# with every ad on screen for 70 s. The request is kept while its ad shows and the reward reaches the wheel.
printf '4 joystick 0.498 -0.867\n6.4 joystick 0 0\n8 pointer_down 540 400\n8.1 pointer_up 540 400\n18 pointer_down 540 400\n18.1 pointer_up 540 400\n20 pointer_down 540 400\n20.1 pointer_up 540 400\n22 joystick 0 -1\n22.7 joystick 0 0\n25 pointer_down 540 400\n25.1 pointer_up 540 400\n37 pointer_down 540 400\n37.1 pointer_up 540 400\n39 pointer_down 540 400\n39.1 pointer_up 540 400\n' > "$dir/wheel.txt"
"$exe" --seconds 125 --data-dir "$dir/lw" --seed 5 --ads duration=70 --script "$dir/wheel.txt" --summary-json "$dir/lw.json" > /dev/null 2>&1
[ "$(grep -c 'Rewarded: wheel_of_fortune_rewarded' "$dir/lw/gorvenna.log")" = 1 ] || fail "the second wheel claim did not ask for one ad"
! grep -q 'No answer from the ad service' "$dir/lw/gorvenna.log" || fail "the request was released while its ad was on screen"
[ "$(value "$dir/lw.json" wheel.claims)" = 2 ] || fail "the wheel should have granted two prizes, got $(value "$dir/lw.json" wheel.claims)"
[ "$(value "$dir/lw.json" wheel.state)" = Closed ] || fail "the wheel did not close after its ad claim"
