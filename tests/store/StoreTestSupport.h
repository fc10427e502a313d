/*
 * Lets store tests run against an ad manager that shows nothing and answers its queries from
 * constants or one flag. Start brings up the services and adds the double through a callback,
 * after which a test reaches it through ads. The double raises none of its events itself, so a
 * test invokes the event fields, the same objects the accessors return by reference.
 */
#pragma once
// Shared by the store tests: the core services fixture with an ads double on the root whose events
// the tests raise by hand.
#include <map>
#include <string>

#include "core/CoreTestSupport.h"
#include "services/contracts/IAdManager.h"

namespace store_test {

struct TestAds : engine::Component, pelk::IAdManager {
    // Drives both NoAdsEnabled and IsInterstitialAvailable: after ToggleNoAds(true) interstitials
    // are unavailable, while rewarded videos still report available.
    bool noAds = false;
    pelk::ManagerInitializationEvent initialized;
    engine::Event<bool> rewardedAvailability, rewardedClosed, interstitialClosed;
    engine::Event<> rewardedOpened, interstitialReady, interstitialOpened, bannerLoaded;
    engine::Event<const std::string&> rewarded;
    engine::Event<const pelk::ImpressionData&> impression;

    pelk::ManagerInitializationEvent& Initialized() override { return initialized; }
    void Initialize() override {}
    bool IsInitalized() const override { return true; }
    bool IsRewardedAvailable() override { return true; }
    // The result callback is dropped uncalled, so a caller waiting for its answer gets none from
    // this double.
    void ShowRewardedVideo(const std::string&, pelk::RewardedVideoResult) override {}
    bool IsInterstitialAvailable() override { return !noAds; }
    void ShowInterstitial(const std::string&, pelk::InterstitialVideoResult) override {}
    void LoadBanner(const std::string&) override {}
    void ToggleBanner(bool) override {}
    void ToggleNoAds(bool on) override { noAds = on; }
    bool NoAdsEnabled() override { return noAds; }
    engine::Event<bool>& RewardedVideoAvailabilityChanged() override { return rewardedAvailability; }
    engine::Event<>& RewardedVideoOpened() override { return rewardedOpened; }
    engine::Event<bool>& RewardedVideoClosed() override { return rewardedClosed; }
    engine::Event<const std::string&>& RewardedVideoRewarded() override { return rewarded; }
    engine::Event<>& InterstitialReady() override { return interstitialReady; }
    engine::Event<>& InterstitialOpened() override { return interstitialOpened; }
    engine::Event<bool>& InterstitialClosed() override { return interstitialClosed; }
    engine::Event<>& BannerLoaded() override { return bannerLoaded; }
    engine::Event<const pelk::ImpressionData&>& ImpressionSuccess() override { return impression; }
};

class StoreFixture : public core_test::ServicesFixture {
protected:
    void Start(std::map<std::string, std::string> remoteValues = {}) {
        StartServices(std::move(remoteValues), true, [this](engine::GameObject& root) { ads = root.AddComponent<TestAds>(); });
        remote->ready = true;
    }
    // A case-sensitive substring search over lines of exactly Warning level: the same text logged
    // at another level does not count, and an empty part matches any warning.
    bool Warned(const std::string& part) const {
        for (auto& l : log.lines())
            if (l.level == engine::LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Null until the callback passed to StartServices has run, so a test must call Start before
    // using it.
    TestAds* ads = nullptr;
};

}  // namespace store_test
