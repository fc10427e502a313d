#!/usr/bin/env bash
# Tampered or damaged saves never stop the game: every stored date key at its extremes launches, values
# of another type are read where exact, a broken ledger is kept aside once, and settings from outside
# are range-checked.
source "$(dirname "$0")/../headless_lib.sh" "$@"
# put DIR KEY TYPE VALUE: type 0 int, 1 float, 2 text; a value of "-" deletes the key.
put() {
  if [ "$4" = - ]; then sqlite3 "$1/preferences.sqlite" "DELETE FROM prefs WHERE key='$2'"; return; fi
  local column=sval; [ "$3" = 0 ] && column=ival; [ "$3" = 1 ] && column=fval
  sqlite3 "$1/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, $column) VALUES('$2', $3, '$4')"
}

# A first launch long enough for every owner to save its dates.
"$exe" --seconds 11 --data-dir "$dir/base" --seed 4 > /dev/null 2>&1 || fail "the first launch failed"
idle_keys="$(sqlite3 "$dir/base/preferences.sqlite" "SELECT key FROM prefs WHERE key LIKE '%_SaveDate'")"
date_keys="double_income_expiration player_lastSeen pelk-last-config-fetch pelk-first-login last-promotion-date $idle_keys"
rotation_keys="Daily_EndOfRotation Boosts_EndOfRotation Specials_EndOfRotation HiddenOffers_EndOfRotation"
# Binary dates: the first and last tick, unspecified and local (bit 63 set), and the 64-bit ends.
for extreme in - garbage 0 NaN 3155378975999999999 -6067993060854775809 -9223372036854775808 9223372036854775807; do
  rm -rf "$dir/t"; cp -r "$dir/base" "$dir/t"
  for key in $date_keys $rotation_keys; do put "$dir/t" "$key" 2 "$extreme"; done
  "$exe" --seconds 4 --data-dir "$dir/t" --seed 4 --summary-json "$dir/t.json" > /dev/null 2> "$dir/err.txt" ||
    fail "stored dates at '$extreme' end the launch: $(tail -2 "$dir/err.txt")"
  [ "$(value "$dir/t.json" game.initialized)" = True ] || fail "stored dates at '$extreme': the game did not start"
  left="$(value "$dir/t.json" boosts.doubleIncomeLeft)"
  [ "$left" -ge 0 ] || fail "doubleIncomeLeft out of range at '$extreme': $left"
done

# Values of another type: money as a whole-number text is read as money; a negative wallet starts at 0.
rm -rf "$dir/m"; cp -r "$dir/base" "$dir/m"
put "$dir/m" money 2 105553
"$exe" --seconds 5 --data-dir "$dir/m" --summary-json "$dir/m.json" > /dev/null 2>&1 || fail "money as text ends the launch"
[ "$(value "$dir/m.json" game.cash)" = 105553 ] || fail "money stored as text \"105553\" reads as $(value "$dir/m.json" game.cash)"
put "$dir/m" money 0 -500
"$exe" --seconds 5 --data-dir "$dir/m" --summary-json "$dir/m.json" > /dev/null 2>&1 || fail "a negative wallet ends the launch"
[ "$(value "$dir/m.json" game.cash)" = 0 ] || fail "a negative stored wallet shows as $(value "$dir/m.json" game.cash)"
grep -q "Stored cash -500 is below zero" "$dir/m/gorvenna.log" || fail "no warning for a negative stored wallet"

# A launch count at the top stays there.
put "$dir/m" pelk-sdk-session-count 0 2147483647
"$exe" --seconds 5 --data-dir "$dir/m" > /dev/null 2>&1 || fail "a launch count at the top ends the launch"
[ "$(pref "$dir/m" pelk-sdk-session-count)" = 2147483647 ] || fail "the launch count wrapped: $(pref "$dir/m" pelk-sdk-session-count)"

# A broken ledger is kept aside once: three launches leave one copy and a good ledger.
rm -rf "$dir/l"; cp -r "$dir/base" "$dir/l"
put "$dir/l" pelk-shop-data 2 '{broken'
for run in 1 2 3; do "$exe" --seconds 5 --data-dir "$dir/l" > /dev/null 2>&1 || fail "launch $run after a broken ledger failed"; done
[ "$(sqlite3 "$dir/l/preferences.sqlite" "SELECT count(*) FROM prefs WHERE key LIKE 'pelk-shop-data-unreadable%'")" = 1 ] ||
  fail "the broken ledger should be kept once, kept: $(sqlite3 "$dir/l/preferences.sqlite" "SELECT key FROM prefs WHERE key LIKE 'pelk-shop-data-%'")"
[ "$(pref "$dir/l" pelk-shop-data-unreadable)" = '{broken' ] || fail "the broken ledger was not kept"
[ "$(pref "$dir/l" pelk-shop-data)" = '{"allTransactions":[]}' ] || fail "the empty ledger was not saved: $(pref "$dir/l" pelk-shop-data)"

# Settings from outside: out of range is refused with a clear error, never run.
for bad in "--ads fill=nan" "--ads fill=inf" "--now 9999-12-31T23:00:00Z" "--now 0001-01-01T00:00:00Z"; do
  # shellcheck disable=SC2086
  if "$exe" --seconds 1 --data-dir "$dir/s" $bad > /dev/null 2> "$dir/err.txt"; then fail "'$bad' was accepted"; fi
  [ -s "$dir/err.txt" ] || fail "'$bad' was refused without a message"
  grep -q "terminate called" "$dir/err.txt" && fail "'$bad' threw instead of being refused"
done
true
