/*
 * Announces each interstitial switch to the observer and then passes it to the game manager, so
 * the observer hears of it even when no game manager exists.
 */
#include "ui/common/WindowAds.h"

#include "core/gamemanager/GameManager.h"
#include "services/core/PelkCore.h"

namespace ui {

void WindowAds::Suspend() {
    if (observer) observer(false, 0.f);
    if (GameManager* gm = GameManager::Instance()) {
        gm->TogglePeriodicInterstitialTrigger(false, false);
        gm->ToggleInterstitials(0.f, false);
    }
}

void WindowAds::Resume(float defaultDelay) {
    float delay = defaultDelay;
    // The remote value replaces the caller's delay; defaultDelay stands when there is no remote
    // config manager.
    if (auto* remote = pelk::PelkCore::RemoteConfigManager()) delay = remote->GetFloat("InterstitialToggleDelay", defaultDelay);
    if (observer) observer(true, delay);
    if (GameManager* gm = GameManager::Instance()) {
        gm->TogglePeriodicInterstitialTrigger(true, false);
        gm->ToggleInterstitials(delay, true);
    }
}

}  // namespace ui
