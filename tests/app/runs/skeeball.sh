#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Skee-ball: start, then an upward swipe every second until well past the 9 balls and their extra balls;
# then repeated taps at the offer's no-thanks (which also meets the start panel's quit after the 2 s end
# show), then the quit panel's no-thanks. The wallet grows by clamp(points / 5, 0, 500).
{ printf '8 pointer_down 540 810\n8.1 pointer_up 540 810\n'
  for t in $(seq 10 30); do printf '%s pointer_down 540 300\n%s.05 pointer_move 540 1200\n%s.1 pointer_up 540 1200\n' $t $t $t; done
  taps 540 610 36 0.5 16; taps 540 540 45 0.5 8; } > "$dir/skeeball.txt"
"$exe" --seconds 52 --data-dir "$dir/k" --seed 3 --debug-keys --minigame Skeeball --script "$dir/skeeball.txt" --summary-json "$dir/k.json" > /dev/null 2>&1
[ "$(value "$dir/k.json" minigames.active)" = "" ] || fail "the skee-ball scene is still loaded after the visit"
[ "$(value "$dir/k.json" floors.loaded)" = 1 ] || fail "the floor did not come back after the skee-ball visit"
points="$(value "$dir/k.json" skeeball.lastRunPoints)"
[ -n "$points" ] && [ "$points" -gt 0 ] || fail "no skee-ball run was paid"
pay=$((points / 5)); [ "$pay" -gt 500 ] && pay=500
[ "$(value "$dir/k.json" game.cash)" = "$pay" ] || fail "the wallet should hold clamp($points / 5, 0, 500) = $pay, got $(value "$dir/k.json" game.cash)"
hs="$(sqlite3 "$dir/k/preferences.sqlite" "select ival from prefs where key='HS_Skeeball'")"
[ -n "$hs" ] && [ "$hs" -ge "$points" ] || fail "HS_Skeeball ($hs) should be at least the run's points ($points)"
