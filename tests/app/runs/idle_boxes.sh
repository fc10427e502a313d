#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Idle boxes fill while the game is closed: two hours later the Lobby box (cap 300, 2 a second) is full.
# A fresh save: one dated later than --now would drain the box (a clock set back counts against it).
"$exe" --seconds 6 --data-dir "$dir/io" --now 2024-05-01T10:00:00 > /dev/null 2>&1
[ -n "$(pref "$dir/io" Idle_Lobby_SaveDate)" ] || fail "the Lobby box saved no date"
"$exe" --seconds 5 --data-dir "$dir/io" --now 2024-05-01T12:00:00 --summary-json "$dir/io.json" > /dev/null 2>&1
grep -q 'Candy shop started with: 300 dollars\.' "$dir/io/gorvenna.log" || fail "the Lobby box was not filled offline"
grep -q '"idle.Lobby.gold": "300"' "$dir/io.json" || fail "the Lobby box does not hold its cap after two hours"
