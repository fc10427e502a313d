#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "services/contracts/DummyAdManager.h"
#include "services/contracts/DummyAnalyticsManager.h"
#include "services/contracts/DummyUIManager.h"

namespace pelk {

void DummyUIManager::Initialize() { engine::Log::Info("Dummy UI Manager initialized."); }
void DummyUIManager::LevelEnd() { engine::Log::Info("Dummy UI"); }

void DummyAnalyticsManager::Initialize() { engine::Log::Info("Dummy Analytics Manager Initialized."); }

void DummyAnalyticsManager::LogEvent(const PelkAnalyticsEvent& event) {
    std::string line = "[Analytics Event]: " + engine::LogExcerpt(event.EventId);
    // Absent and empty parameters produce the same line. Id "Start" with level=3 and mode=easy
    // gives "[Analytics Event]: Start:3:easy"; the event's Value is not written.
    if (event.Parameters)
        for (const auto& [key, value] : *event.Parameters) line += ":" + engine::LogExcerpt(value);
    engine::Log::Warning(line);
}

void DummyAdManager::Initialize() { engine::Log::Info("Dummy Ad Manager Initialization."); }

void DummyAdManager::ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) {
    // The reward comes before the close, so a handler of the close event can already rely on it.
    rewardedVideoRewarded_.Invoke(placement);
    rewardedVideoClosed_.Invoke(true);
    if (callback) callback(true);
}

void DummyAdManager::ShowInterstitial(const std::string&, InterstitialVideoResult callback) {
    interstitialClosed_.Invoke(true);
    // Calling an empty std::function would throw, so a caller may pass none.
    if (callback) callback(true);
}

}  // namespace pelk
