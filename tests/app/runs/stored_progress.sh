#!/usr/bin/env bash
# Stored progress that the game itself would not write is read as far as it makes sense, with a line in
# the log: a construction site's remainder below zero, and the other values below.
source "$(dirname "$0")/../headless_lib.sh" "$@"
# put DIR KEY TYPE VALUE: type 0 int, 1 float, 2 text.
put() {
  local column=sval; [ "$3" = 0 ] && column=ival; [ "$3" = 1 ] && column=fval
  sqlite3 "$1/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, $column) VALUES('$2', $3, '$4')"
}
"$exe" --seconds 3 --data-dir "$dir/base" --seed 4 > /dev/null 2>&1 || fail "the first launch failed"
fresh() { rm -rf "$dir/$1"; cp -r "$dir/base" "$dir/$1"; }

# A paid-into site whose stored remainder is below zero has nothing left to pay: it is built at set-up.
fresh s
put "$dir/s" FirstMall_Idle_Corner_remaining 0 -5
put "$dir/s" FirstMall_Idle_Corner_dirty 0 1
"$exe" --seconds 3 --data-dir "$dir/s" --seed 4 --summary-json "$dir/s.json" > /dev/null 2>&1 || fail "the site launch failed"
grep -q 'Idle_Corner:built' <<<"$(value "$dir/s.json" floors.sites)" ||
  fail "a site stored at -5 is not built: $(value "$dir/s.json" floors.sites)"
grep -q 'Stored "FirstMall_Idle_Corner_remaining" is -5, below zero: the site counts as built' "$dir/s/gorvenna.log" ||
  fail "no line for the site's negative remainder"
[ "$(pref "$dir/s" FirstMall_Idle_Corner_remaining)" = 0 ] || fail "the built site did not save 0"
