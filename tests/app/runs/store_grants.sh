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

# Ticket counts stored below zero are damage: each starts at 0 with a warning naming its key.
sqlite3 "$dir/g/preferences.sqlite" "UPDATE prefs SET ival=-3 WHERE key='rushTicket'; UPDATE prefs SET ival=-2 WHERE key='vipDayTicket'"
"$exe" --seconds 3 --data-dir "$dir/g" --seed 4 --summary-json "$dir/g3.json" > /dev/null 2>&1
[ "$(value "$dir/g3.json" boosts.rushTickets)" = 0 ] || fail "a stored rushTicket -3 shows as $(value "$dir/g3.json" boosts.rushTickets)"
[ "$(value "$dir/g3.json" boosts.vipTickets)" = 0 ] || fail "a stored vipDayTicket -2 shows as $(value "$dir/g3.json" boosts.vipTickets)"
grep -q 'Stored rushTicket -3 is below zero; starting from 0' "$dir/g/gorvenna.log" || fail "no warning naming rushTicket"
grep -q 'Stored vipDayTicket -2 is below zero; starting from 0' "$dir/g/gorvenna.log" || fail "no warning naming vipDayTicket"
[ "$(pref "$dir/g" rushTicket)" = 0 ] || fail "rushTicket was not saved as 0: $(pref "$dir/g" rushTicket)"
