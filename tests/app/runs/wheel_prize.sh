#!/usr/bin/env bash
# The prize wheel names its prize before the claim: walk into its zone, spin, and stop while the claim
# buttons show; "wheel.lastPrize" is the segment under the pointer, nothing is granted yet, and the player
# stands aside at the wheel's stand point, out of the close camera's view.
source "$(dirname "$0")/../headless_lib.sh" "$@"
printf '4 joystick 0.498 -0.867\n6.4 joystick 0 0\n8 pointer_down 540 400\n8.1 pointer_up 540 400\n' > "$dir/spin.txt"
"$exe" --seconds 19 --data-dir "$dir/w" --seed 5 --script "$dir/spin.txt" --summary-json "$dir/w.json" > /dev/null 2>&1
[ "$(value "$dir/w.json" wheel.state)" = Result ] || fail "the wheel should show its result, is $(value "$dir/w.json" wheel.state)"
segment="$(sed -n 's/.*\[WHEEL\] Rest angle [^,]*, segment \([0-9]*\).*/\1/p' "$dir/w/gorvenna.log")"
[ -n "$segment" ] || fail "no rest angle logged"
prize="$(value "$dir/w.json" wheel.lastPrize)"
case "$segment:$prize" in 0:"MONEY 500"|1:SALE_DAY|2:"MONEY 150"|3:VIP_RUSH|4:"MONEY 300"|5:SALE_DAY|6:"MONEY 1000"|7:VIP_RUSH) ;;
  *) fail "segment $segment named as '$prize'" ;; esac
[ "$(value "$dir/w.json" wheel.claims)" = 0 ] || fail "a prize was granted before the claim"
[ "$(value "$dir/w.json" player.position)" = "4.60,0.00,-5.40" ] || fail "the player is not at the stand point: $(value "$dir/w.json" player.position)"
