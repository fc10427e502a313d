#pragma once
// Advertisements asked for by the mall and the arcade (upgrade slots, the info desk's boosts, mini-game panels): through the ad-pacing
// layer when it exists, else a rewarded or forced one straight from the ads facade. Each callback runs
// at most once, whichever path reports; an unforced interstitial without the pacing layer answers false.
#include <functional>
#include <string>

namespace ad_requests {

void ShowRewarded(const std::string& placement, std::function<void(bool)> callback);
// `logs` tells the pacing layer whether to report the attempt.
void ShowInterstitial(bool forced, const std::string& placement, std::function<void(bool)> callback, bool logs = true);
// After an advertisement bought something: the next interstitial waits the after-rewarded quiet period.
void ResetInterstitialTimerAfterAdPurchase();

}  // namespace ad_requests
