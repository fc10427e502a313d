#pragma once
// The ads service. ShowInterstitial never calls its callback: callers learn an interstitial's result
// from InterstitialClosed, which is also raised (with true, and no ad) while no-ads mode is on.
// IsInterstitialAvailable is false in no-ads mode; rewarded ads stay available in it.
#include <string>

#include "platform/runtime/Event.h"
#include "services/contracts/Callbacks.h"
#include "services/contracts/IManager.h"
#include "services/contracts/ImpressionData.h"

namespace pelk {

class IAdManager : public IManager {
public:
    virtual bool IsRewardedAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) = 0;
    virtual void LoadBanner(const std::string& placement) = 0;
    virtual void ToggleBanner(bool show) = 0;
    virtual void ToggleNoAds(bool noAds) = 0;
    virtual bool NoAdsEnabled() = 0;

    // Events; add and remove handlers on the returned event.
    virtual engine::Event<bool>& RewardedVideoAvailabilityChanged() = 0;
    virtual engine::Event<>& RewardedVideoOpened() = 0;
    virtual engine::Event<bool>& RewardedVideoClosed() = 0;
    virtual engine::Event<const std::string&>& RewardedVideoRewarded() = 0;  // placement
    virtual engine::Event<>& InterstitialReady() = 0;
    virtual engine::Event<>& InterstitialOpened() = 0;
    virtual engine::Event<bool>& InterstitialClosed() = 0;
    virtual engine::Event<>& BannerLoaded() = 0;
    virtual engine::Event<const ImpressionData&>& ImpressionSuccess() = 0;
};

}  // namespace pelk
