#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Idle boxes fill while the game is closed: two hours later the Lobby box (cap 300, 2 a second) is full.
# A fresh save: one dated later than --now would drain the box (a clock set back counts against it).
"$exe" --seconds 6 --data-dir "$dir/io" --now 2024-05-01T10:00:00 > /dev/null 2>&1
[ -n "$(pref "$dir/io" Idle_Lobby_SaveDate)" ] || fail "the Lobby box saved no date"
"$exe" --seconds 5 --data-dir "$dir/io" --now 2024-05-01T12:00:00 --summary-json "$dir/io.json" > /dev/null 2>&1
grep -q 'Candy shop started with: 300 dollars\.' "$dir/io/gorvenna.log" || fail "the Lobby box was not filled offline"
grep -q '"idle.Lobby.gold": "300"' "$dir/io.json" || fail "the Lobby box does not hold its cap after two hours"

# A clock set back an hour drains the full box to about -6900; the player's visit pays nothing but empties
# it, so it fills again from about zero instead of staying below zero for most of an hour.
# The collect zone lies in front of the box as the camera sees it: the walk goes round the box's left,
# clear of its upgrade zone.
printf '0.5 follow_tutorial 1\n0.5 walk_to -3 -8\n4.5 walk_to -3 -12.6\n6.2 walk_to 2 -11.8\n' > "$dir/visit.txt"
"$exe" --seconds 9 --data-dir "$dir/io" --now 2024-05-01T11:00:00 --script "$dir/visit.txt" \
  --summary-json "$dir/back.json" > /dev/null 2>&1
grep -q 'Candy shop started with: -6[0-9]*\.[0-9]* dollars\.' "$dir/io/gorvenna.log" || fail "the clock set back did not drain the box"
gold="$(value "$dir/back.json" idle.Lobby.gold)"
awk -v g="$gold" 'BEGIN { exit !(g > -1 && g < 10) }' || fail "the drained box holds $gold after the player's visit, not about 0"
[ "$(value "$dir/back.json" idle.collected)" = 0 ] || fail "the drained box paid $(value "$dir/back.json" idle.collected)"
