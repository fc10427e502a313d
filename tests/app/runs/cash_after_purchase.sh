#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Cash lands a second after the purchase: a quit half a second after it keeps the cash.
printf '4 joystick 0.977 -0.212\n6.96 joystick 0 0\n8 pointer_down 200 1305\n8.1 pointer_up 200 1305\n' > "$dir/quit.txt"
"$exe" --seconds 8.6 --data-dir "$dir/q5" --seed 4 --script "$dir/quit.txt" > /dev/null 2>&1
[ "$(pref "$dir/q5" money)" = 250 ] || fail "a quit 0.5 s after the cash grant lost it: money=$(pref "$dir/q5" money)"
