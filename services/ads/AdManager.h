#pragma once
// The ads module and service: a thin facade over the first provider of the resource folder
// "AdProviders". It waits for consent, adds the no-ads mode (kept in "pelk-no-ads") and reports the
// attempts to analytics. Its events are the provider's events of the same name.
//
// Without a configuration asset or a provider it logs an error, never finishes, and answers as an ad
// service with no ads: nothing available, and every request reports false once.
#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "services/ads/AdConfig.h"
#include "services/ads/BaseAdProvider.h"
#include "services/contracts/IAdManager.h"
#include "services/core/BaseInitializer.h"

namespace pelk {

class AdManager : public BaseInitializer, public IAdManager {
public:
    static constexpr const char* NoAdsPrefKey = "pelk-no-ads";
    static constexpr const char* ProvidersFolder = "AdProviders";
    static constexpr const char* MissingConfigurationError =
        "[PELK][ADS] No ad configuration is found in the project. Please create one under the path "
        "\"Resources/PelkConfigs\" with the default name.";

    PelkModuleKey ModuleKey() const override { return PelkModuleKey::AdManager; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {PelkModuleKey::ConsentInitializer}; }

    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override;
    bool IsInitalized() const override { return _isInitialized; }

    bool IsRewardedAvailable() override;
    void ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) override;
    void LoadBanner(const std::string& placement) override;
    void ToggleBanner(bool show) override;
    void ToggleNoAds(bool noAds) override;
    bool NoAdsEnabled() override { return _noAds; }
    void LoadInterstitial();
    void DestroyBanner();

    engine::Event<bool>& RewardedVideoAvailabilityChanged() override;
    engine::Event<>& RewardedVideoOpened() override;
    engine::Event<bool>& RewardedVideoClosed() override;
    engine::Event<const std::string&>& RewardedVideoRewarded() override;
    engine::Event<>& InterstitialReady() override;
    engine::Event<>& InterstitialOpened() override;
    engine::Event<bool>& InterstitialClosed() override;
    engine::Event<>& BannerLoaded() override;
    engine::Event<const ImpressionData&>& ImpressionSuccess() override;
    engine::Event<const std::string&>& RewardedVideoClicked();
    engine::Event<>& InterstitialLoadFailed();
    engine::Event<>& InterstitialClicked();
    engine::Event<>& BannerLoadFailed();
    engine::Event<>& BannerClicked();
    engine::Event<>& BannerLeftApplication();
    engine::Event<bool>& BannerVisibilityChanged();

    BaseAdProvider* Provider() const { return _provider.get(); }
    const AdConfig* Configuration() const { return _adConfiguration.get(); }

protected:
    void InitStep() override;

private:
    // Stand-in events while there is no provider: subscriptions are kept, and only the facade raises
    // them (to report a refused request).
    struct NoProviderEvents {
        engine::Event<> initialized;
        engine::Event<bool> rewardedVideoAvailabilityChanged;
        engine::Event<> rewardedVideoOpened;
        engine::Event<bool> rewardedVideoClosed;
        engine::Event<const std::string&> rewardedVideoRewarded;
        engine::Event<const std::string&> rewardedVideoClicked;
        engine::Event<> interstitialReady;
        engine::Event<> interstitialLoadFailed;
        engine::Event<> interstitialOpened;
        engine::Event<bool> interstitialClosed;
        engine::Event<> interstitialClicked;
        engine::Event<> bannerLoaded;
        engine::Event<> bannerLoadFailed;
        engine::Event<> bannerClicked;
        engine::Event<> bannerLeftApplication;
        engine::Event<bool> bannerVisibilityChanged;
        engine::Event<const ImpressionData&> impressionSuccess;
    };

    ManagerInitializationEvent _initialized;
    bool _isInitialized = false;
    std::shared_ptr<AdConfig> _adConfiguration;
    bool _noAds = false;
    engine::Ref<BaseAdProvider> _provider;
    NoProviderEvents _noProvider;
};

}  // namespace pelk
