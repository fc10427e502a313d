/*
 * Drives interstitial, rewarded and banner ads through the AppLovin mediation SDK and passes its
 * events on to the game. Initialize loads the configuration and starts the SDK; once the SDK and
 * the consent manager are both ready, GoOnAfterConsent registers the ad handlers and requests the
 * first full-screen ads. A show request stores its callback and raises a showing flag, and the
 * SDK's hidden or display-failed event later reports the result and requests the next ad. Failed
 * loads are retried with growing delays, and paid impressions of the three formats end in
 * OnPaidImpression.
 */
#include "services/ads/ALAdProvider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Color.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/AdMediationSdk.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/Secrets.h"
#include "services/ads/AdManager.h"
#include "services/core/PelkCore.h"

namespace pelk {

using engine::AdError;
using engine::AdInfo;
using engine::AdReward;
using engine::Format;
using engine::Log;

namespace {
void Send(const std::string& eventId, std::optional<EventParameters> parameters = std::nullopt) {
    PelkCore::AnalyticsManager()->LogEvent(PelkAnalyticsEvent(eventId, 0, std::move(parameters)));
}
}  // namespace

// The delay doubles with each attempt up to a cap: attempt 1 gives 2, attempt 3 gives 8, and
// attempt 6 or later gives 64. The failure handlers increment their counter before calling this,
// so the shortest delay they get is 2.
double ALAdProvider::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

engine::AdMediationSdk& ALAdProvider::Sdk() const { return engine::AdMediationSdk::Get(); }

// ---- start-up --------------------------------------------------------------------------------

void ALAdProvider::Initialize() {
    _adConfiguration = engine::Resources::Load<AdConfig>(AdConfig::ResourcePath);
    if (!_adConfiguration) {
        Log::Error(AdManager::MissingConfigurationError);
        return;  // stays uninitialized: no ad is ever loaded
    }
    auto& sdk = Sdk();
    // A repeated Initialize must not add the handler twice, or each SDK start would be handled
    // twice.
    if (!_sdkHandlerAdded) {
        _sdkHandlerAdded = true;
        Listen(sdk.sdkInitialized, [this](const engine::AdSdkConfiguration&) { OnSdkInitialized(); });
    }
    const std::string key = _adConfiguration->AppLovinSdkKey();
    if (key.empty())
        Log::Warning(std::string("[AppLovin] No SDK key is set. Set ") + engine::Secrets::AdSdkKey.env +
                     " or \"" + engine::Secrets::AdSdkKey.key + "\" in the secrets file.");
    sdk.SetSdkKey(key);
    sdk.InitializeSdk();
}

void ALAdProvider::OnSdkInitialized() {
    IConsentManager* consent = PelkCore::ConsentManager();
    // Without a consent manager, or with one that has already finished, start-up goes on at once.
    // Otherwise it waits for the manager's Initialized event.
    if (!consent || consent->IsInitalized()) {
        GoOnAfterConsent();
        return;
    }
    engine::Ref<ALAdProvider> self(this);
    _consentHandler = consent->Initialized().AddOnce([self] {
        if (ALAdProvider* p = self.get()) p->GoOnAfterConsent();
    });
}

void ALAdProvider::GoOnAfterConsent() {
    // Both the SDK event and the consent event lead here; a second pass would register every ad
    // handler again and report each ad event twice.
    if (_isInitialized) return;
    IConsentManager* consent = PelkCore::ConsentManager();
    auto& sdk = Sdk();
    // Consent is handed over before the first load below, so no ad is requested without it having
    // been set.
    sdk.SetHasUserConsent(TrackingConsentGranted(consent));
    _isInitialized = true;
    // Listeners run before the ad handlers are registered and before the first ad is requested.
    _initialized.Invoke();
    Log::Info("[AppLovin] SDK Initialized with consent status: " + (consent ? ToString(consent->ATTStatus()) : std::string("None")));
    RegisterInterstitialEvents();
    LoadInterstitial();
    RegisterRewardedEvents();
    LoadRewarded();
    // Only the handlers are set up here. The banner itself is created when LoadBanner is called.
    RegisterBannerEvents();
}

// The consent event may still be pending when this component goes away.
void ALAdProvider::OnDestroy() { _consentHandler.Disconnect(); }

// ---- interstitial ----------------------------------------------------------------------------

void ALAdProvider::RegisterInterstitialEvents() {
    auto& ev = Sdk().interstitial;
    Listen(ev.loaded, [this](const std::string& adUnit, const AdInfo&) {
        // A successful load ends the run of failures, so the next failure starts again from the
        // shortest delay.
        _interstitialRetryAttempt = 0;
        Log::Info("[AppLovin] Interstitial loaded. " + adUnit);
        _interstitialReady.Invoke();
    });
    Listen(ev.loadFailed, [this](const std::string&, const AdError&) {
        _interstitialLoadFailed.Invoke();
        ++_interstitialRetryAttempt;
        const double delay = RetryDelay(_interstitialRetryAttempt);
        Log::Info(Format::Compose("[AppLovin] Interstitial failed. Attempt: {0}, Delay: {1}", _interstitialRetryAttempt, delay));
        Invoke(static_cast<float>(delay), [this] { LoadInterstitial(); });
    });
    Log::Info("[AppLovin] Registered to the interstitial events.");
    Listen(ev.displayed, [this](const std::string&, const AdInfo&) {
        _interstitialOpened.Invoke();
        Send("InterstitialOpen");
    });
    Listen(ev.clicked, [this](const std::string&, const AdInfo&) { _interstitialClicked.Invoke(); });
    Listen(ev.revenuePaid, [this](const std::string& adUnit, const AdInfo& ad) { OnPaidImpression(adUnit, ad); });
    Listen(ev.hidden, [this](const std::string&, const AdInfo&) {
        // Acts only on an ad that ShowInterstitial started and that has not ended yet, so one show
        // reports its result once even if the SDK sends both a hidden and a display-failed event.
        if (!_interstitialShowing) return;
        EndInterstitial(true);
        LoadInterstitial();
        Send("InterstitialClose");
    });
    Listen(ev.displayFailed, [this](const std::string&, const AdError&, const AdInfo&) {
        if (!_interstitialShowing) return;
        // A failed display reports false and still requests a replacement, but sends no
        // InterstitialClose event.
        EndInterstitial(false);
        LoadInterstitial();
    });
}

void ALAdProvider::LoadInterstitial() {
    if (!_adConfiguration) return;
    const std::string& unit = _adConfiguration->AppLovinIntAdUnitAndroid();
    Log::Info("[AppLovin] Loading interstitial. " + unit);
    Sdk().LoadInterstitial(unit);
}

bool ALAdProvider::IsInterstitialAvailable() {
    return _adConfiguration && Sdk().IsInterstitialReady(_adConfiguration->AppLovinIntAdUnitAndroid());
}

void ALAdProvider::ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) {
    // With ads turned off the request counts as a success: listeners and the caller get true at
    // once and the SDK is not asked for anything.
    if (PelkCore::AdManager()->NoAdsEnabled()) {
        _interstitialClosed.Invoke(true);
        if (callback) callback(true);
        return;
    }
    if (!_adConfiguration) {
        // Nothing to show from: the request ends at once, as a failure, like a failed display.
        _interstitialClosed.Invoke(false);
        if (callback) callback(false);
        return;
    }
    if (_interstitialShowing) {
        // The ad before it has not ended: this request fails on its own callback, and the ad on screen
        // keeps its caller (the closed event will report that ad, once).
        if (callback) callback(false);
        return;
    }
    // The flag and the callback are set before the SDK call, because the hidden and display-failed
    // handlers ignore events while the flag is down and need the callback to report to.
    _interstitialShowing = true;
    _lastInterstitialCallback = std::move(callback);
    Sdk().ShowInterstitial(_adConfiguration->AppLovinIntAdUnitAndroid(), placement);
}

// Ends the current show: lowers the flag first, then tells the closed event's listeners, then the
// caller. With the flag already down, the callback may request another interstitial.
void ALAdProvider::EndInterstitial(bool result) {
    _interstitialShowing = false;
    _interstitialClosed.Invoke(result);
    // Moved out and cleared before the call, so a callback that starts the next show stores a new
    // callback that is not wiped afterwards.
    InterstitialVideoResult callback = std::move(_lastInterstitialCallback);
    _lastInterstitialCallback = nullptr;
    if (callback) callback(result);
}

// ---- rewarded --------------------------------------------------------------------------------

void ALAdProvider::RegisterRewardedEvents() {
    auto& ev = Sdk().rewarded;
    Listen(ev.loaded, [this](const std::string&, const AdInfo&) {
        _rewardedRetryAttempt = 0;
        _rewardedVideoAvailabilityChanged.Invoke(true);
    });
    Listen(ev.loadFailed, [this](const std::string&, const AdError&) {
        ++_rewardedRetryAttempt;
        // Each failed load schedules one new attempt, so retries go on until a load succeeds;
        // after the cap they keep the same spacing.
        Invoke(static_cast<float>(RetryDelay(_rewardedRetryAttempt)), [this] { LoadRewarded(); });
        _rewardedVideoAvailabilityChanged.Invoke(false);
    });
    Listen(ev.displayed, [this](const std::string&, const AdInfo&) {
        _rewardedVideoOpened.Invoke();
        Send("RewardedOpen");
    });
    Listen(ev.receivedReward, [this](const std::string&, const AdReward&, const AdInfo& ad) {
        if (!_rewardedShowing) return;
        // The reward is only noted here. The caller hears of it when the ad is hidden, where this
        // flag becomes the result.
        _lastRewardedVideoRewarded = true;
        _rewardedVideoRewarded.Invoke(ad.placement);
        Send("RewardedRewarded", EventParameters{{"placement", ad.placement}});
    });
    Listen(ev.clicked, [this](const std::string&, const AdInfo& ad) { _rewardedVideoClicked.Invoke(ad.placement); });
    Listen(ev.revenuePaid, [this](const std::string& adUnit, const AdInfo& ad) { OnPaidImpression(adUnit, ad); });
    Listen(ev.hidden, [this](const std::string&, const AdInfo&) {
        if (!_rewardedShowing) return;
        // The next ad is requested before the result is reported, so the request does not wait for
        // what the listeners and the callback do.
        LoadRewarded();
        // An ad closed before its reward was received reports false, since ShowRewardedVideo
        // cleared the flag.
        EndRewarded(_lastRewardedVideoRewarded);
        Send("RewardedClose");
    });
    Listen(ev.displayFailed, [this](const std::string&, const AdError&, const AdInfo&) {
        if (!_rewardedShowing) return;
        LoadRewarded();
        // Reports false whatever the reward flag says, because the ad was not displayed.
        EndRewarded(false);
    });
}

void ALAdProvider::LoadRewarded() {
    if (!_adConfiguration) return;
    Sdk().LoadRewardedAd(_adConfiguration->AppLovinRewardedAdUnitAndroid());
}

bool ALAdProvider::IsRewardedAvailable() {
    return _adConfiguration && Sdk().IsRewardedAdReady(_adConfiguration->AppLovinRewardedAdUnitAndroid());
}

// Unlike ShowInterstitial, this does not consult NoAdsEnabled, so rewarded ads remain on offer
// when the other ads are turned off. Each request gets one answer on its own callback: at once if
// it cannot start, otherwise when the ad ends.
void ALAdProvider::ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) {
    if (!_adConfiguration) {
        _rewardedVideoClosed.Invoke(false);
        if (callback) callback(false);
        return;
    }
    if (_rewardedShowing) {
        if (callback) callback(false);  // the ad on screen keeps its own caller
        return;
    }
    // Without this, an ad closed early would report the reward earned by the ad before it.
    _lastRewardedVideoRewarded = false;
    _rewardedShowing = true;
    _lastRewardedCallback = std::move(callback);
    Sdk().ShowRewardedAd(_adConfiguration->AppLovinRewardedAdUnitAndroid(), placement);
}

// Same order as EndInterstitial: flag, closed event, then the callback, moved out first so that it
// can start another show.
void ALAdProvider::EndRewarded(bool result) {
    _rewardedShowing = false;
    _rewardedVideoClosed.Invoke(result);
    RewardedVideoResult callback = std::move(_lastRewardedCallback);
    _lastRewardedCallback = nullptr;
    if (callback) callback(result);
}

// ---- banner ----------------------------------------------------------------------------------

void ALAdProvider::RegisterBannerEvents() {
    auto& ev = Sdk().banner;
    Listen(ev.clicked, [this](const std::string&, const AdInfo&) { _bannerClicked.Invoke(); });
    Listen(ev.loaded, [this](const std::string& adUnit, const AdInfo&) {
        _bannerLoaded.Invoke();
        _bannerRetryAttempt = 0;
        // Applies the visibility asked for last. If ToggleBanner(true) came while the banner was
        // still loading, it is shown now; if nobody asked for it, it is hidden.
        if (_bannerVisibility) Sdk().ShowBanner(adUnit);
        else Sdk().HideBanner(adUnit);
    });
    Listen(ev.loadFailed, [this](const std::string&, const AdError&) {
        _bannerLoadFailed.Invoke();
        ++_bannerRetryAttempt;
        // Retries through ReloadBanner, which loads the existing banner again, whereas LoadBanner
        // would create it anew.
        Invoke(static_cast<float>(RetryDelay(_bannerRetryAttempt)), [this] { ReloadBanner(); });
    });
    Listen(ev.revenuePaid, [this](const std::string& adUnit, const AdInfo& ad) { OnPaidImpression(adUnit, ad); });
}

// Creates the banner at the bottom centre and leaves its visibility to ToggleBanner and the loaded
// handler. The placement argument is ignored; the ad unit comes from the configuration.
void ALAdProvider::LoadBanner(const std::string&) {
    if (!_adConfiguration) return;
    const std::string& unit = _adConfiguration->AppLovinBannerAdUnitAndroid();
    auto& sdk = Sdk();
    sdk.CreateBanner(unit, engine::BannerPosition::BottomCenter);
    // Turns off adaptive sizing, so the banner keeps the standard fixed height.
    sdk.SetBannerExtraParameter(unit, "adaptive_banner", "false");
    sdk.SetBannerBackgroundColor(unit, engine::Color::white());
}

void ALAdProvider::ReloadBanner() {
    if (_adConfiguration) Sdk().LoadBanner(_adConfiguration->AppLovinBannerAdUnitAndroid());
}

void ALAdProvider::ToggleBanner(bool show) {
    if (!_adConfiguration) return;
    // Kept for the loaded handler, which applies it again after every load.
    _bannerVisibility = show;
    const std::string& unit = _adConfiguration->AppLovinBannerAdUnitAndroid();
    if (show) Sdk().ShowBanner(unit);
    else Sdk().HideBanner(unit);
    _bannerVisibilityChanged.Invoke(show);
}

void ALAdProvider::DestroyBanner() {
    // Cleared even without a configuration, so a load that finishes late hides the banner instead
    // of showing it.
    _bannerVisibility = false;
    if (_adConfiguration) Sdk().DestroyBanner(_adConfiguration->AppLovinBannerAdUnitAndroid());
    _bannerVisibilityChanged.Invoke(false);
}

// ---- revenue ---------------------------------------------------------------------------------

void ALAdProvider::OnPaidImpression(const std::string& adUnit, const AdInfo& ad) {
    // A paid impression is reported three ways: to the analytics backend, to the game's own
    // analytics, and to the listeners of _impressionSuccess. The backend gets the revenue as a
    // number, the game's own event gets it as text.
    engine::AnalyticsBackend::Get().LogEvent("ad_impression", {
                                                                  {"ad_platform", "AppLovin"},
                                                                  {"ad_source", ad.networkName},
                                                                  {"ad_unit_name", ad.adUnitIdentifier},
                                                                  {"ad_format", ad.adFormat},
                                                                  {"currency", "USD"},
                                                                  {"value", ad.revenue},
                                                              });
    Send("AdImpression", EventParameters{{"adUnit", ad.adUnitIdentifier},
                                         {"creativeId", ad.creativeIdentifier},
                                         {"networkName", ad.networkName},
                                         {"networkPlacement", ad.networkPlacement},
                                         {"placement", ad.placement},
                                         {"revenue", Format::ToText(ad.revenue)}});
    ImpressionData impression;
    impression.source = AdRevenueSource::AppLovinMAX;
    impression.revenue = ad.revenue;
    impression.currency = "USD";
    impression.network = ad.networkName;
    // Taken from the event's own argument, while both analytics events use the identifier inside
    // the AdInfo.
    impression.adunit = adUnit;
    impression.placement = ad.placement;
    _impressionSuccess.Invoke(impression);
}

namespace {
// Registered without fields: the ad units and the SDK key come from AdConfig, not from serialized
// component data.
const bool aLAdProviderRegistered = engine::RegisterComponent<ALAdProvider, BaseAdProvider>("ALAdProvider");
}  // namespace

}  // namespace pelk
