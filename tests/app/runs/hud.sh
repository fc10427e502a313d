#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The HUD: the cash counter shows the saved wallet once the game has started; the side buttons are in.
mkdir -p "$dir/h"
sqlite3 "$dir/h/preferences.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT); INSERT INTO prefs(key, type, ival) VALUES('money', 0, 4321)"
"$exe" --seconds 4 --data-dir "$dir/h" --seed 2 --summary-json "$dir/h.json" > /dev/null
grep -q '"hud.cash": "4321"' "$dir/h.json" || fail "the cash counter does not show the saved money"
grep -q '"hud.items": "[^"]*shop' "$dir/h.json" || fail "the store button is not shown after start"
