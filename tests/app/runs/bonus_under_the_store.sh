#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A reward prompt never opens, and is never answered, under the store window. A VIP day started with a
# ticket from the HUD's banner ends while the store is open: its bonus prompt (an ad offer) waits until the
# store has closed, and only the player's own no thanks, pressed on the prompt in view, refuses it.
mkdir -p "$dir/d"
sqlite3 "$dir/d/preferences.sqlite" "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,
  ival INTEGER, fval REAL, sval TEXT); INSERT INTO prefs(key, type, ival) VALUES('vipDayTicket', 0, 1),
  ('VipDay_Reward_Free_Claim', 0, 1);"
echo '{}' > "$dir/none.json"
cat > "$dir/vip.txt" <<SCRIPT
5 pointer_down 130 1390
5.1 pointer_up 130 1390
5.2 wait_for boosts.vip True
50 pointer_down 980 1480
50.1 pointer_up 980 1480
50.2 wait_for store.open True
51 wait_for boosts.vip False
53 summary $dir/under.json
54 pointer_down 990 1840
54.1 pointer_up 990 1840
54.2 wait_for ui.prompt BonusEventMoneyPopup
56 summary $dir/shown.json
56.5 pointer_down 540 580
56.6 pointer_up 540 580
SCRIPT
"$exe" --seconds 80 --data-dir "$dir/d" --seed 2 --remote-config "$dir/none.json" --script "$dir/vip.txt" \
  --summary-json "$dir/end.json" > /dev/null 2>&1 || fail "the run exited non-zero"
[ -f "$dir/under.json" ] || fail "the VIP day did not end while the store was open"
[ "$(value "$dir/under.json" store.open)" = True ] || fail "the store closed before the VIP day ended"
[ "$(value "$dir/under.json" ui.prompt)" = "" ] || fail "a prompt opened under the store: $(value "$dir/under.json" ui.prompt)"
[ -f "$dir/shown.json" ] || fail "the bonus prompt did not open once the store had closed"
[ "$(value "$dir/shown.json" store.open)" = False ] || fail "the bonus prompt opened with the store still open"
grep -q '\[TUTORIAL\] VipDay freeClaim: False' "$dir/d/gorvenna.log" || fail "the bonus should need an ad"
[ "$(grep -c '"provider":"facebook","event":"VIPDayBonusRejected"' "$dir/d/analytics.jsonl")" = 1 ] ||
  fail "the player's no thanks should refuse the bonus once"
[ "$(value "$dir/end.json" ui.prompt)" = "" ] || fail "a prompt is still open at the end"
