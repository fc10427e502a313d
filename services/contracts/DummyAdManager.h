/*
 * Lets game code run its ad flow without an ads provider. Both show methods finish inside the
 * call: they raise their events on the members below and then invoke the callback, so handlers and
 * callback have run before the caller continues. Banner calls and the no-ads switch change
 * nothing, and no state is kept besides the event objects.
 */
#pragma once
// Stands in for a missing ads module: ads are always available and always succeed at once.
#include "services/contracts/IAdManager.h"

namespace pelk {

class DummyAdManager final : public IAdManager {
public:
    ManagerInitializationEvent& Initialized() override { return initialized_; }
    void Initialize() override;
    // Stays false even after Initialize, so code that waits for this flag or for Initialized never
    // proceeds with this manager.
    bool IsInitalized() const override { return false; }

    bool IsRewardedAvailable() override { return true; }
    // RewardedVideoRewarded(placement), RewardedVideoClosed(true), then the callback with true.
    void ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) override;
    // Does not depend on ToggleNoAds: interstitials remain available after ToggleNoAds(true).
    bool IsInterstitialAvailable() override { return true; }
    // InterstitialClosed(true), then the callback with true.
    void ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) override;
    void LoadBanner(const std::string&) override {}
    void ToggleBanner(bool) override {}
    void ToggleNoAds(bool) override {}
    // ToggleNoAds stores nothing, so this reads false even right after ToggleNoAds(true).
    bool NoAdsEnabled() override { return false; }
    // This and the next two are not part of IAdManager; they can be called only through the
    // concrete type.
    void LoadInterstitial() {}
    void DestroyBanner() {}
    void ShowAd() {}

    // Each accessor returns a reference to a member, so subscribing works as with a real manager,
    // but the reference must not outlive this object. Of these events, only RewardedVideoRewarded,
    // RewardedVideoClosed and InterstitialClosed are raised.
    engine::Event<bool>& RewardedVideoAvailabilityChanged() override { return rewardedVideoAvailabilityChanged_; }
    engine::Event<>& RewardedVideoOpened() override { return rewardedVideoOpened_; }
    engine::Event<bool>& RewardedVideoClosed() override { return rewardedVideoClosed_; }
    engine::Event<const std::string&>& RewardedVideoRewarded() override { return rewardedVideoRewarded_; }
    engine::Event<>& InterstitialReady() override { return interstitialReady_; }
    engine::Event<>& InterstitialOpened() override { return interstitialOpened_; }
    engine::Event<bool>& InterstitialClosed() override { return interstitialClosed_; }
    engine::Event<>& BannerLoaded() override { return bannerLoaded_; }
    engine::Event<const ImpressionData&>& ImpressionSuccess() override { return impressionSuccess_; }

    // The facade's further events; the fallback never raises them.
    engine::Event<const std::string&>& RewardedVideoClicked() { return rewardedVideoClicked_; }
    engine::Event<>& InterstitialLoadFailed() { return interstitialLoadFailed_; }
    engine::Event<>& InterstitialClicked() { return interstitialClicked_; }
    engine::Event<>& BannerLoadFailed() { return bannerLoadFailed_; }
    engine::Event<>& BannerClicked() { return bannerClicked_; }
    engine::Event<>& BannerLeftApplication() { return bannerLeftApplication_; }
    engine::Event<bool>& BannerVisibilityChanged() { return bannerVisibilityChanged_; }

private:
    ManagerInitializationEvent initialized_;  // kept, never raised
    engine::Event<bool> rewardedVideoAvailabilityChanged_;
    engine::Event<> rewardedVideoOpened_;
    engine::Event<bool> rewardedVideoClosed_;
    // Carries a reference to the string given to ShowRewardedVideo; a handler that needs the
    // placement later must copy it.
    engine::Event<const std::string&> rewardedVideoRewarded_;
    engine::Event<> interstitialReady_;
    engine::Event<> interstitialOpened_;
    engine::Event<bool> interstitialClosed_;
    engine::Event<> bannerLoaded_;
    engine::Event<const ImpressionData&> impressionSuccess_;
    engine::Event<const std::string&> rewardedVideoClicked_;
    engine::Event<> interstitialLoadFailed_;
    engine::Event<> interstitialClicked_;
    engine::Event<> bannerLoadFailed_;
    engine::Event<> bannerClicked_;
    engine::Event<> bannerLeftApplication_;
    engine::Event<bool> bannerVisibilityChanged_;
};

}  // namespace pelk
