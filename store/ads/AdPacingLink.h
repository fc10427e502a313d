#pragma once
// Puts the ad-pacing layer (the static MyAdManager) within the game manager's and the item flow's reach
// for the life of its scene object, and publishes its figures in the run summary.
#include "core/gamemanager/GameManagerLinks.h"
#include "items/ItemFlow.h"
#include "platform/runtime/Component.h"

class AdPacingLink : public engine::Component, public IManagedAdPacing {
public:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void SetAllowInterstitials(bool allow) override;
    void Initialize() override;
    void ResetInterstitialTimer() override;
    void ResetInterstitialTimerAfterAdPurchase() override;
    bool showInterstitial(bool logs, bool forced, const std::string& placement,
                          std::function<void(bool)> result) override;
    void showRewarded(const std::string& placement, std::function<void(bool)> result) override;

private:
    // The item flow's view: the request after the player serves a table.
    struct ServePacing : IInterstitialPacing {
        void showInterstitial(bool logging, bool forced, const std::string& placement,
                              std::function<void(bool)> callback) override;
    };
    ServePacing _servePacing;
};
