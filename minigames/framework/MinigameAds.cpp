/*
 * Chooses the ad route anew at each call, so a pacing layer registered later serves the next
 * request. Rewarded results pass through the same one-shot wrapper on both routes, while
 * interstitials report nothing back.
 */
#include "minigames/framework/MinigameAds.h"

#include <memory>

#include "core/gamemanager/GameManagerLinks.h"
#include "services/core/PelkCore.h"

namespace MinigameAds {

void ShowRewarded(const std::string& placement, std::function<void(bool)> result) {
    // A provider that reports twice (closed and rewarded, say) must not run the caller's result twice.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(result));
    // Copies of this lambda share one function through the pointer, so a report through one copy
    // also silences the others. An empty `result` is simply skipped.
    auto deliver = [once](bool success) {
        if (!*once) return;
        // Taken out and cleared before the call, so a second report arriving while fn runs finds
        // nothing to call.
        auto fn = std::move(*once);
        *once = nullptr;
        fn(success);
    };
    if (IManagedAdPacing* pacing = GameManagerLinks::AdPacing()) {
        pacing->showRewarded(placement, deliver);
        return;
    }
    pelk::PelkCore::AdManager()->ShowRewardedVideo(placement, deliver);
}

void ShowInterstitial(bool logs, bool forced, const std::string& placement) {
    if (IManagedAdPacing* pacing = GameManagerLinks::AdPacing()) {
        pacing->showInterstitial(logs, forced, placement, nullptr);
        return;
    }
    if (forced) pelk::PelkCore::AdManager()->ShowInterstitial(placement, nullptr);
}

}  // namespace MinigameAds
