/*
 * Forwards ad requests and lifecycle calls from a scene component to the static MyAdManager, which
 * holds the pacing state. Awake hands out two views, the component itself and its _servePacing
 * member, and both lead to the same timers.
 */
#include "store/ads/AdPacingLink.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "store/ads/MyAdManager.h"
#include "store/ads/RateUs.h"

using namespace engine;

namespace {
const bool adPacingLinkRegistered = RegisterComponent<AdPacingLink, Component>("AdPacingLink");
}  // namespace

void AdPacingLink::Awake() {
    GameManagerLinks::SetAdPacing(this, &gameObject());
    ItemFlow::SetInterstitialPacing(&_servePacing, &gameObject());
    World& w = world();
    // The lambdas capture nothing and read static state, so they do not depend on this component
    // staying alive.
    w.SetSummaryValue("ads.allowInterstitials", [] { return Format::ToText(MyAdManager::allowInterstitials()); });
    w.SetSummaryValue("ads.interstitialsShown", [] { return Format::ToText(MyAdManager::interstitialsShown()); });
    w.SetSummaryValue("ads.rewardedShown", [] { return Format::ToText(MyAdManager::rewardedShown()); });
    w.SetSummaryValue("ads.reviewFlows", [] { return Format::ToText(RateUs::flowsStarted()); });
}

// Polling here lets an unanswered rewarded request time out even if no other request follows.
void AdPacingLink::Update() { MyAdManager::ReleaseUnansweredRewarded(); }
void AdPacingLink::OnApplicationPause(bool paused) { MyAdManager::OnApplicationPause(paused); }

void AdPacingLink::SetAllowInterstitials(bool allow) { MyAdManager::setAllowInterstitials(allow); }
void AdPacingLink::Initialize() { MyAdManager::Initialize(); }
void AdPacingLink::ResetInterstitialTimer() { MyAdManager::ResetInterstitialTimer(); }
void AdPacingLink::ResetInterstitialTimerAfterAdPurchase() {
    // The argument is how long ago the last interstitial is taken to have been. With an interval
    // of 120 and a period of 30 it is 90 seconds ago, which leaves 30 to wait.
    MyAdManager::ResetInterstitialTimer(MyAdManager::InterstitialInterval() - MyAdManager::NoInterstitialPeriodAfterRewarded());
}

bool AdPacingLink::showInterstitial(bool logs, bool forced, const std::string& placement,
                                    std::function<void(bool)> result) {
    return MyAdManager::showInterstitial(logs, forced, placement, std::move(result));
}

void AdPacingLink::showRewarded(const std::string& placement, std::function<void(bool)> result) {
    MyAdManager::showRewarded(placement, std::move(result));
}

void AdPacingLink::ServePacing::showInterstitial(bool logging, bool forced, const std::string& placement,
                                                 std::function<void(bool)> callback) {
    // The returned bool is dropped; a skipped request still reaches the callback as false.
    MyAdManager::showInterstitial(logging, forced, placement, std::move(callback));
}
