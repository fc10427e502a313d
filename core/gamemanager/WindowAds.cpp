/*
 * Switches the periodic trigger and the interstitials together, telling the observer first, even
 * when there is no game manager to pass the call to.
 */
#include "core/gamemanager/WindowAds.h"

#include "core/gamemanager/GameManager.h"
#include "services/core/PelkCore.h"

void WindowAds::Suspend(bool resetTimer) {
    if (observer) observer(false, 0.f);
    if (GameManager* gm = GameManager::Instance()) {
        gm->TogglePeriodicInterstitialTrigger(false, resetTimer);
        gm->ToggleInterstitials(0.f, false);
    }
}

void WindowAds::Resume(float defaultDelay, bool resetTimer) {
    float delay = defaultDelay;
    // The caller's delay stands when there is no remote config manager; otherwise it goes along as
    // the lookup's default.
    if (auto* remote = pelk::PelkCore::RemoteConfigManager()) delay = remote->GetFloat("InterstitialToggleDelay", defaultDelay);
    if (observer) observer(true, delay);
    if (GameManager* gm = GameManager::Instance()) {
        gm->TogglePeriodicInterstitialTrigger(true, resetTimer);
        gm->ToggleInterstitials(delay, true);
    }
}
