// Interstitial triggers, the advertisement hooks, the banner and the local reminders.
#include "core/gamemanager/GameManager.h"

#include "services/core/PelkCore.h"

using namespace engine;

float GameManager::InterstitialTriggerPeriodic() {
    return pelk::PelkCore::RemoteConfigManager()->GetFloat("InterstitialTriggerPeriodic", 180.f);
}
float GameManager::IdleInterstitialTimer() {
    return pelk::PelkCore::RemoteConfigManager()->GetFloat("IdleInterstitialTrigger", -1.f);
}

// Seam: replaced when the interstitial triggers are built.
void GameManager::ToggleInterstitials(float, bool) {}
// Seam: replaced when the interstitial triggers are built.
void GameManager::TogglePeriodicInterstitialTrigger(bool, bool) {}
// Seam: replaced when the interstitial triggers are built.
void GameManager::ToggleIdleInterstitialTimer(bool) {}
// Seam: replaced when the advertisement hooks are built.
void GameManager::OnInterstitialOpened() {}
// Seam: replaced when the advertisement hooks are built.
void GameManager::OnInterstitialClosed(bool) {}
// Seam: replaced when the advertisement hooks are built.
void GameManager::OnRewardedOpened() {}
// Seam: replaced when the advertisement hooks are built.
void GameManager::OnRewardedClosed(bool) {}
// Seam: replaced when the advertisement hooks are built.
void GameManager::OnRewardedAdRewarded(const std::string&) {}
// Seam: replaced when the banner is built.
void GameManager::OnBannerLoaded() {}
// Seam: replaced when the reminders are built.
void GameManager::ScheduleTimedNotifications() {}
// Seam: replaced when the reminders are built.
void GameManager::CheckLastNotification() {}
// Seam: replaced when the reminders are built (the delayed notification check).
void GameManager::StartNotificationCheck() {}
