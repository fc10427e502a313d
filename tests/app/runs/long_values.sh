#!/usr/bin/env bash
# Values read from outside the game are quoted into the log by their first 200 characters and their length,
# never whole: with every remote key and every stored value long (1 MB for the remote "SkanAdThresholds", the
# stored "pelk-first-login", a text "money" and "Idle_Lobby_SaveDate"; 20 KB for the rest) no log line is
# longer than 10,000 characters, and neither is one with a valid 1.2 MB thresholds list.
source "$(dirname "$0")/../headless_lib.sh" "$@"
long() { head -c "$1" /dev/zero | tr '\0' "${2:-x}"; }
mb=1048576
# The first launch plays long enough for every owner to store its values.
"$exe" --seconds 11 --data-dir "$dir/base" --seed 4 > /dev/null 2>&1 || fail "the first launch failed"

# check NAME: the launch on $dir/NAME with $dir/NAME.json as its remote values keeps every log line short.
check() {
  local status=0
  "$exe" --seconds 12 --data-dir "$dir/$1" --seed 4 --remote-config "$dir/$1.json" --summary-json "$dir/$1.out.json" \
    > /dev/null 2> "$dir/$1.err" || status=$?
  [ "$status" = 0 ] || fail "the $1 launch exited with $status: $(tail -c 600 "$dir/$1.err")"
  local widest
  widest="$(awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }' "$dir/$1/gorvenna.log")"
  [ "$widest" -le 10000 ] ||
    fail "the $1 log has a line of $widest characters: $(awk 'length($0) > 10000 { print substr($0, 1, 160); exit }' "$dir/$1/gorvenna.log")"
  widest="$(awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }' "$dir/$1.err")"
  [ "$widest" -le 10000 ] || fail "the $1 stderr has a line of $widest characters"
}

# Every remote key of the game's table as a long text, which no typed key can parse.
remote_keys="$(sed -n 's/^ *{"\([A-Za-z0-9_]*\)", RemoteVariableType::.*/\1/p' "$assets/../services/remoteconfig/RemoteConfigKeys.h")"
[ "$(wc -w <<<"$remote_keys")" -ge 50 ] || fail "the remote keys were not found: $remote_keys"
{
  printf '{"SkanAdThresholds": "%s"' "$(long $mb)"
  for key in $remote_keys; do
    [ "$key" = SkanAdThresholds ] || printf ', "%s": "%s"' "$key" "$(long 20000 y)"
  done
  printf '}'
} > "$dir/garbage.json"

# Every stored value as a long text: those of the first launch and the texts it had not stored yet.
rm -rf "$dir/garbage"; cp -r "$dir/base" "$dir/garbage"
sqlite3 "$dir/garbage/preferences.sqlite" "
  INSERT OR REPLACE INTO prefs(key, type, sval) VALUES ('fnshd_tuts', 2, ''), ('pelk-prepopup-show-date', 2, ''),
    ('pelk-shop-data', 2, ''), ('last-promotion-date', 2, ''), ('store_money_bags', 2, ''),
    ('double_income_expiration', 2, ''), ('Daily_EndOfRotation', 2, ''), ('Boosts_EndOfRotation', 2, '');
  INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES
    ('pelk-first-login', 2, NULL, NULL, replace(hex(zeroblob($mb / 2)), '0', 'd')),
    ('money', 2, NULL, NULL, replace(hex(zeroblob($mb / 2)), '0', '9') || 'x'),
    ('Idle_Lobby_SaveDate', 2, NULL, NULL, replace(hex(zeroblob($mb / 2)), '0', 'z'));
  UPDATE prefs SET type = 2, ival = NULL, fval = NULL, sval = replace(hex(zeroblob(10000)), '0', 'w')
    WHERE key NOT IN ('pelk-first-login', 'money', 'Idle_Lobby_SaveDate');
  INSERT INTO prefs(key, type, ival) VALUES(replace(hex(zeroblob(10000)), '0', 'k'), 9, 1);"
[ "$(sqlite3 "$dir/garbage/preferences.sqlite" "SELECT count(*) FROM prefs WHERE length(coalesce(sval, key)) >= 20000")" -ge 50 ] ||
  fail "the long save holds too few long values"
check garbage
grep -q '\[WALLET\] Stored cash "9999.*(1048577 characters)" is not a number' "$dir/garbage/gorvenna.log" ||
  fail "the long wallet is not quoted by its excerpt"
grep -q 'Can not parse the first login date: ddd.*(1048576 characters)' "$dir/garbage/gorvenna.log" ||
  fail "the long first login date is not quoted by its excerpt"
grep -q "\[SKAN\] Can't update Ad Thresholds with current remote value: (xxx.*(1048576 characters))" "$dir/garbage/gorvenna.log" ||
  fail "the long thresholds are not quoted by their excerpt"
grep -q 'Idle_Lobby: unreadable save date "zzz.*(1048576 characters)"' "$dir/garbage/gorvenna.log" ||
  fail "the long idle shop date is not quoted by its excerpt"

# A valid list of 1.2 MB: read, and quoted by its excerpt.
{ printf '{"SkanAdThresholds": "'; for _ in $(seq 300000); do printf '3,0;'; done; printf '1,1"}'; } > "$dir/valid.json"
rm -rf "$dir/valid"; cp -r "$dir/base" "$dir/valid"
check valid
grep -q '\[SKAN\] Updated Ad thresholds from Remote Config with string: (3,0;3,0;.*(1200003 characters))' "$dir/valid/gorvenna.log" ||
  fail "the valid thresholds list was not read or not quoted by its excerpt"
