#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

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
