/*
 * Routes each ad request to the pacing layer if there is one, otherwise to the ads facade, and
 * answers false when neither can serve it. Callbacks are wrapped first, so every route reports
 * through the same guard.
 */
#include "core/gamemanager/AdRequests.h"

#include <memory>

#include "core/gamemanager/GameManagerLinks.h"
#include "services/contracts/IAdManager.h"
#include "services/core/PelkCore.h"

namespace ad_requests {

namespace {
std::function<void(bool)> Once(std::function<void(bool)> callback) {
    // The flag is on the heap because std::function copies its target: all copies of the wrapper
    // must share it. It is set before the callback runs, so a report made from inside the callback
    // is ignored too.
    auto reported = std::make_shared<bool>(false);
    return [reported, callback = std::move(callback)](bool result) {
        if (*reported) return;
        *reported = true;
        if (callback) callback(result);
    };
}
}  // namespace

void ShowRewarded(const std::string& placement, std::function<void(bool)> callback) {
    auto report = Once(std::move(callback));
    if (IManagedAdPacing* pacing = GameManagerLinks::AdPacing()) return pacing->showRewarded(placement, report);
    pelk::IAdManager* ads = pelk::PelkCore::AdManager();
    if (!ads) return report(false);
    ads->ShowRewardedVideo(placement, report);
}

void ShowInterstitial(bool forced, const std::string& placement, std::function<void(bool)> callback, bool logs) {
    auto report = Once(std::move(callback));
    if (IManagedAdPacing* pacing = GameManagerLinks::AdPacing()) {
        pacing->showInterstitial(logs, forced, placement, report);
        return;
    }
    if (!forced) return report(false);
    pelk::IAdManager* ads = pelk::PelkCore::AdManager();
    if (!ads) return report(false);
    // The facade tells an interstitial's result only through its close event.
    ads->InterstitialClosed().AddOnce(report);
    // Subscribing comes before showing, so a close event raised during this call is still heard.
    ads->ShowInterstitial(placement, {});
}

void ResetInterstitialTimerAfterAdPurchase() {
    if (IManagedAdPacing* pacing = GameManagerLinks::AdPacing()) pacing->ResetInterstitialTimerAfterAdPurchase();
}

}  // namespace ad_requests
