#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"
prefs() { sqlite3 "$dir/st/preferences.sqlite" "select coalesce(sval, ival) from prefs where key='$1'"; }

# Quests and settings open from the HUD's buttons (screen points in screen-points.md).
HUD_QUESTS_POINT="980 1660"
HUD_SETTINGS_POINT="990 1830"
{
  mkdir -p "$dir/q"
  "$exe" --seconds 1 --data-dir "$dir/q" > /dev/null 2>&1
  sqlite3 "$dir/q/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 1500), ('TutorialArrowShown', 0, 1);"
  printf "5 pointer_down $HUD_QUESTS_POINT\n5.1 pointer_up $HUD_QUESTS_POINT\n6 pointer_down 860 1320\n6.05 pointer_up 860 1320\n6.1 pointer_down 860 1320\n6.15 pointer_up 860 1320\n7 pointer_down 940 1630\n7.1 pointer_up 940 1630\n" > "$dir/quests.txt"
  "$exe" --seconds 8 --data-dir "$dir/q" --seed 5 --script "$dir/quests.txt" --summary-json "$dir/q.json" > /dev/null 2>&1
  # A claim records the quest and pays nothing: the reward is only shown.
  grep -q '"game.cash": "1500"' "$dir/q.json" || fail "the quest claim changed the wallet: $(value "$dir/q.json" game.cash)"
  case "$(pref "$dir/q" QuestData)" in *'{"key":"FundsOneK","intValue":1,"questId":""}'*) ;;
    *) fail "the claim of FundsOneK was not recorded: $(pref "$dir/q" QuestData)" ;; esac
  grep -q '"quests.badge": "0"' "$dir/q.json" || fail "quest badge not cleared"
  grep -q '"ui.popups": ""' "$dir/q.json" || fail "quests window left open"
  grep -q '"game.timeScale": "1"' "$dir/q.json" || fail "time scale not restored after the quests window"
}
{
  printf "5 pointer_down $HUD_SETTINGS_POINT\n5.1 pointer_up $HUD_SETTINGS_POINT\n6 pointer_down 740 1160\n6.1 pointer_up 740 1160\n" > "$dir/settings.txt"
  "$exe" --seconds 7 --data-dir "$dir/st" --seed 5 --script "$dir/settings.txt" > /dev/null 2>&1
  [ "$(sqlite3 "$dir/st/preferences.sqlite" "SELECT ival FROM prefs WHERE key='musicState'")" = 0 ] || fail "music not switched off"
}
# The store: the joystick walks the player onto floor 0's store pad (11.5, -2.5), which opens the
# store; the free daily offer and the double-income boost are taken by their tile points, then the close
# button. The ledger and the free offer's used flag are saved; after a restart the store reads both
# back, and the taken free offer (shown as claimed) cannot be taken again.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 200 1305\n8.1 pointer_up 200 1305\n9 pointer_down 200 765\n9.1 pointer_up 200 765\n10 pointer_down 990 1840\n10.1 pointer_up 990 1840\n' > "$dir/store.txt"
"$exe" --seconds 12 --data-dir "$dir/st" --seed 4 --script "$dir/store.txt" --summary-json "$dir/st1.json" > /dev/null 2>&1
[ "$(value "$dir/st1.json" store.initialized)" = True ] || fail "store not initialized"
[ "$(value "$dir/st1.json" store.ledger)" = 2 ] || fail "store ledger should hold 2 entries, got $(value "$dir/st1.json" store.ledger)"
[ "$(value "$dir/st1.json" store.open)" = False ] || fail "the close button did not close the store"
[ "$(value "$dir/st1.json" store.windows)" = 1 ] || fail "more or less than one store window"
grep -q '"event":"ATM_Shop_Open"' "$dir/st/analytics.jsonl" || fail "store opening not reported"
[ "$(prefs pelk-shop-data)" = '{"allTransactions":[{"OfferID":"offer-daily-free-cash"},{"OfferID":"offer-double-income"}]}' ] ||
  fail "stored ledger: $(prefs pelk-shop-data)"
[ "$(prefs offer-daily-free-cash_IsUsed)" = 1 ] || fail "free daily offer not marked used"
case "$(prefs Daily_CachedOffers)" in offer-daily-free-cash,*,*,) ;; *) fail "daily rotation not cached: $(prefs Daily_CachedOffers)" ;; esac
[ -n "$(prefs Daily_EndOfRotation)" ] || fail "daily rotation has no deadline"
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 200 1305\n8.1 pointer_up 200 1305\n' > "$dir/store2.txt"
"$exe" --seconds 9 --data-dir "$dir/st" --seed 4 --script "$dir/store2.txt" --summary-json "$dir/st2.json" > /dev/null 2>&1
[ "$(value "$dir/st2.json" store.open)" = True ] || fail "the store pad did not open the store after a restart"
[ "$(value "$dir/st2.json" store.ledger)" = 2 ] || fail "after a restart the taken free offer was taken again or the ledger lost"
[ "$(prefs offer-daily-free-cash_IsUsed)" = 1 ] || fail "free daily offer no longer marked used after a restart"
