#pragma once
// The two ad calls of the arcade: through the ad-pacing layer when one is registered, otherwise
// straight to the ads service for what the player asked for (a rewarded ad) or what must show (a
// forced interstitial); an unforced interstitial without the pacing layer is simply skipped.
#include <functional>
#include <string>

namespace MinigameAds {

// The result reaches `result` at most once (false when nothing could be shown).
void ShowRewarded(const std::string& placement, std::function<void(bool)> result);
void ShowInterstitial(bool logs, bool forced, const std::string& placement);

}  // namespace MinigameAds
