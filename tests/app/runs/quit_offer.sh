#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The quit panel's offer is what its claim pays, winnings that come while it is open included. Moto, seed 5:
# decline the first end offer (its ride pays), ride again and quit from the top bar mid-ride; the ride
# crashes under the quit panel and pays again; the summary taken in the claim's own frame reads the offer,
# and the watched ad pays exactly that.
quit_under_a_ride "$dir/quit.txt" "$dir/open.json" "$dir/claim.json"
"$exe" --seconds 80 --data-dir "$dir/d" --seed 5 --debug-keys --minigame Moto --script "$dir/quit.txt" \
  --summary-json "$dir/end.json" > /dev/null 2>&1 || fail "the run exited non-zero"
[ -f "$dir/claim.json" ] || fail "no start panel opened under the quit panel (the ride did not crash under it)"
[ "$(value "$dir/open.json" minigames.quitOffer)" = "" ] || fail "an offer without the quit panel"
atOpening="$(value "$dir/open.json" minigames.moneyEarned)"
beforeClaim="$(value "$dir/claim.json" minigames.moneyEarned)"
offer="$(value "$dir/claim.json" minigames.quitOffer)"
paid="$(value "$dir/end.json" minigames.paid)"
echo "winnings at opening $atOpening, before the claim $beforeClaim; offer $offer; paid $paid"
[ "$atOpening" -gt 0 ] || fail "the first ride paid nothing, so the quit panel had nothing to multiply"
[ "$beforeClaim" -gt "$atOpening" ] || fail "nothing came in while the quit panel was open"
[ -n "$offer" ] || fail "no offer in the summary while the quit panel is open"
[ "$(value "$dir/end.json" minigames.active)" = "" ] || fail "the visit is still on after the claim"
[ "$(grep -c 'Rewarded: basketball_arcade_retry' "$dir/d/gorvenna.log")" = 1 ] || fail "the claim did not ask for one ad"
[ "$paid" = "$offer" ] || fail "the claim paid $paid, the panel offered $offer"
[ "$paid" -gt "$beforeClaim" ] || fail "the claim paid $paid, no more than the winnings $beforeClaim"
[ "$(value "$dir/end.json" game.cash)" = "$paid" ] || fail "the wallet is not what the visit paid"
[ "$(value "$dir/end.json" minigames.quitOffer)" = "" ] || fail "an offer is left after the visit"
