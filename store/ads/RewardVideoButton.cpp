/*
 * Keeps one readiness poll per button, and the end of that poll is what AdReady() reports as a
 * yes. Enabling and restart() both stop the old poll before starting another, so two never run
 * side by side. Disabling stops it too and hands the button back interactable.
 */
#include "store/ads/RewardVideoButton.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "services/core/PelkCore.h"
#include "store/ads/MyAdManager.h"

using namespace engine;

namespace {
const bool rewardVideoButtonRegistered = RegisterComponent<RewardVideoButton, Component>("RewardVideoButton", [](auto& t) {
    t.field("UseInterstitial", &RewardVideoButton::UseInterstitial);
});
}  // namespace

void RewardVideoButton::Awake() { selfButton.reset(GetComponent<Button>()); }

void RewardVideoButton::OnEnable() { restart(); }

void RewardVideoButton::OnDisable() {
    SetInteractable(true);
    StopRoutine(_poll);
}

void RewardVideoButton::SetInteractable(bool on) {
    if (Button* b = selfButton.get()) b->interactable = on;
}

void RewardVideoButton::restart() {
    StopRoutine(_poll);
    // A switched-off button has no poll to restart; making it non-interactable would strand it.
    if (!isActiveAndEnabled()) return;
    _poll = StartRoutine(Poll());
}

void RewardVideoButton::ToggleRewarded(bool on) {
    setEnabled(on);
    if (!on) SetInteractable(true);
}

void RewardVideoButton::restartAll() {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) return;
    for (RewardVideoButton* b : canvas->GetComponentsInChildren<RewardVideoButton>()) b->restart();
}

Routine RewardVideoButton::Poll() {
    // The button is off from the first step, while the first question waits for the end of the
    // frame, so a SwitchToInterstitials() made in the same frame already counts.
    SetInteractable(false);
    co_await EndOfFrame();
    while (true) {
        // Fetched on each pass, so no service pointer is held across the one-second wait.
        pelk::IAdManager* ads = pelk::PelkCore::AdManager();
        // Where interstitials stand in for rewarded ads in no-ads mode, the request needs no ad at all.
        const bool ready = UseInterstitial ? ads->IsInterstitialAvailable()
                                           : ads->IsRewardedAvailable() ||
                                                 (ads->NoAdsEnabled() && MyAdManager::ShowIntOnRewardedForNoads());
        if (ready) {
            // The poll ends at the first yes; readiness is not asked again until restart() or the
            // next enable.
            SetInteractable(true);
            co_return;
        }
        co_await WaitForSecondsRealtime(1.f);
    }
}
