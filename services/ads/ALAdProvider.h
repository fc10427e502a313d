#pragma once
// The ad provider over the ad-mediation SDK: rewarded, interstitial and banner formats, loads retried
// after 2, 4, 8 ... 64 s of game time, shows with a placement, and every paid impression reported to
// analytics and to ImpressionSuccess.
//
// Each shown ad reports its end once: the first of hidden or display failed closes it, and a report
// for an ad that is no longer on screen changes nothing. A show of a format whose previous ad has not
// ended yet is refused with a false result to its callback, so no earlier callback is ever dropped.
#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "services/ads/AdConfig.h"
#include "services/ads/BaseAdProvider.h"

namespace engine {
class AdMediationSdk;
struct AdInfo;
}  // namespace engine

namespace pelk {

class ALAdProvider : public BaseAdProvider {
public:
    engine::Event<>& Initialized() override { return _initialized; }
    engine::Event<bool>& RewardedVideoAvailabilityChanged() override { return _rewardedVideoAvailabilityChanged; }
    engine::Event<>& RewardedVideoOpened() override { return _rewardedVideoOpened; }
    engine::Event<bool>& RewardedVideoClosed() override { return _rewardedVideoClosed; }
    engine::Event<const std::string&>& RewardedVideoRewarded() override { return _rewardedVideoRewarded; }
    engine::Event<const std::string&>& RewardedVideoClicked() override { return _rewardedVideoClicked; }
    engine::Event<>& InterstitialReady() override { return _interstitialReady; }
    engine::Event<>& InterstitialLoadFailed() override { return _interstitialLoadFailed; }
    engine::Event<>& InterstitialOpened() override { return _interstitialOpened; }
    engine::Event<bool>& InterstitialClosed() override { return _interstitialClosed; }
    engine::Event<>& InterstitialClicked() override { return _interstitialClicked; }
    engine::Event<>& BannerLoaded() override { return _bannerLoaded; }
    engine::Event<>& BannerLoadFailed() override { return _bannerLoadFailed; }
    engine::Event<>& BannerClicked() override { return _bannerClicked; }
    engine::Event<>& BannerLeftApplication() override { return _bannerLeftApplication; }
    engine::Event<bool>& BannerVisibilityChanged() override { return _bannerVisibilityChanged; }
    engine::Event<const ImpressionData&>& ImpressionSuccess() override { return _impressionSuccess; }

    void DestroyBanner() override;
    void FireInterstitialClosedEvent(bool value) override { _interstitialClosed.Invoke(value); }
    void FireRewardedClosedEvent(bool value) override { _rewardedVideoClosed.Invoke(value); }
    void Initialize() override;
    bool IsInitCompleted() override { return _isInitialized; }
    bool IsInterstitialAvailable() override;
    bool IsRewardedAvailable() override;
    void LoadBanner(const std::string& placement) override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) override;
    void ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) override;
    void ToggleBanner(bool show) override;

    // Consecutive load failures per format (0 after a load succeeds).
    int InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    int BannerRetryAttempt() const { return _bannerRetryAttempt; }
    // The wait before the next load after `attempt` failures in a row: 2^min(6, attempt) seconds.
    static double RetryDelay(int attempt);

    void OnDestroy() override;

private:
    engine::AdMediationSdk& Sdk() const;
    void OnSdkInitialized();
    void GoOnAfterConsent();
    void RegisterInterstitialEvents();
    void RegisterRewardedEvents();
    void RegisterBannerEvents();
    void LoadRewarded();
    void ReloadBanner();
    void OnPaidImpression(const std::string& adUnit, const engine::AdInfo& ad);
    void EndRewarded(bool result);
    void EndInterstitial(bool result);

    engine::Event<> _initialized;
    engine::Event<bool> _rewardedVideoAvailabilityChanged;
    engine::Event<> _rewardedVideoOpened;
    engine::Event<bool> _rewardedVideoClosed;
    engine::Event<const std::string&> _rewardedVideoRewarded;
    engine::Event<const std::string&> _rewardedVideoClicked;
    engine::Event<> _interstitialReady;
    engine::Event<> _interstitialLoadFailed;
    engine::Event<> _interstitialOpened;
    engine::Event<bool> _interstitialClosed;
    engine::Event<> _interstitialClicked;
    engine::Event<> _bannerLoaded;
    engine::Event<> _bannerLoadFailed;
    engine::Event<> _bannerClicked;
    engine::Event<> _bannerLeftApplication;
    engine::Event<bool> _bannerVisibilityChanged;
    engine::Event<const ImpressionData&> _impressionSuccess;

    std::shared_ptr<AdConfig> _adConfiguration;
    bool _isInitialized = false;
    int _interstitialRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    int _bannerRetryAttempt = 0;
    RewardedVideoResult _lastRewardedCallback;
    InterstitialVideoResult _lastInterstitialCallback;
    bool _lastRewardedVideoRewarded = false;
    bool _bannerVisibility = false;
    // An ad of the format is on screen (or asked for) and has not reported its end yet.
    bool _rewardedShowing = false;
    bool _interstitialShowing = false;
    bool _sdkHandlerAdded = false;
    engine::Connection _consentHandler;
};

}  // namespace pelk
