#include "services/ads/AdManager.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

namespace pelk {

using engine::Log;
using engine::PlayerPrefs;

namespace {
// The placement is the only parameter sent. PelkCore must be able to supply its analytics manager
// by the first show request, as the result is used directly.
void SendAttempt(const char* eventId, const std::string& placement) {
    PelkCore::AnalyticsManager()->LogEvent(PelkAnalyticsEvent(eventId, EventParameters{{"placement", placement}}));
}
}  // namespace

void AdManager::Initialize() {
    // A missing asset is only logged here; the provider is still looked up and created.
    _adConfiguration = engine::Resources::Load<AdConfig>(AdConfig::ResourcePath);
    if (!_adConfiguration) Log::Error(MissingConfigurationError);

    auto templates = engine::Resources::LoadAllTemplates(ProvidersFolder);
    // Lists every template although only the first is used, which shows in the log what was passed
    // over: templates A and B give "Found 2 Ad providers: A B".
    std::string found = "Found " + std::to_string(templates.size()) + " Ad providers:";
    for (engine::GameObject* t : templates) found += " " + t->name();
    Log::Info(found);
    if (templates.empty()) {
        Log::Error(std::string("[PELK][ADS] No ad provider is found in the resource folder \"") + ProvidersFolder +
                   "\". Ads stay unavailable and the ad module will not finish.");
        return;
    }
    // The copy becomes a child of this object's transform. If copying fails or the component is
    // absent, _provider stays null, and the request methods below test for that.
    engine::GameObject* copy = engine::Instantiate(*templates.front(), &transform());
    _provider = copy ? copy->GetComponent<BaseAdProvider>() : nullptr;
    if (!_provider)
        Log::Error("[PELK][ADS] The ad provider template '" + templates.front()->name() +
                   "' has no ad provider component. Ads stay unavailable and the ad module will not finish.");
}

void AdManager::InitStep() {
    // The presence of the key alone turns the mode on. Its value is not read, so a stored 0 would
    // still mean no ads.
    _noAds = PlayerPrefs::HasKey(NoAdsPrefKey);
    BaseAdProvider* provider = _provider.get();
    if (!provider) return;  // already reported; the module stays unfinished
    engine::Ref<AdManager> self(this);
    // Subscribed before Initialize is called, because a provider that raises Initialized during
    // that call would otherwise be missed. The handler holds a Ref instead of a bare this, so an
    // event that comes after this manager is gone finds null and does nothing.
    provider->Initialized().AddOnce([self] {
        AdManager* m = self.get();
        if (!m) return;
        // Set before the event, so that a subscriber asking IsInitalized already gets true.
        // FinalizeInit runs after the subscribers.
        m->_isInitialized = true;
        m->_initialized.Invoke();
        m->FinalizeInit();
    });
    provider->Initialize();
}

// No-ads mode is deliberately absent from this test: rewarded videos stay available in it.
bool AdManager::IsRewardedAvailable() { return _provider && _provider->IsRewardedAvailable(); }

// The flag is tested first, so in no-ads mode the provider is not even asked.
bool AdManager::IsInterstitialAvailable() { return !_noAds && _provider && _provider->IsInterstitialAvailable(); }

// With a provider, the callback is handed over and the provider reports the end. Without one, the
// closed event is raised first and the callback follows. The attempt is logged in both cases,
// after the request has been made.
void AdManager::ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) {
    if (BaseAdProvider* p = _provider.get()) {
        p->ShowRewardedVideo(placement, std::move(callback));
    } else {
        // No provider: the request still ends, once, as a failure.
        _noProvider.rewardedVideoClosed.Invoke(false);
        // An empty callback is allowed, and the closed event then carries the result alone.
        if (callback) callback(false);
    }
    SendAttempt("RewardedAttempt", placement);
}

void AdManager::ShowInterstitial(const std::string& placement, InterstitialVideoResult) {
    // The caller's callback is never called: callers learn the result from InterstitialClosed.
    if (BaseAdProvider* p = _provider.get()) {
        p->ShowInterstitial(placement, nullptr);
    } else {
        _noProvider.interstitialClosed.Invoke(_noAds);  // no-ads mode still reports true
    }
    // With no-ads off and no provider, a request reports false and still counts as an attempt;
    // with no-ads on, nothing is logged.
    if (!_noAds) SendAttempt("InterstitialAttempt", placement);
}

void AdManager::LoadBanner(const std::string& placement) {
    // In no-ads mode the request is dropped without an event or a log line, so a caller must not
    // wait for BannerLoaded.
    if (_noAds) return;
    if (BaseAdProvider* p = _provider.get()) p->LoadBanner(placement);
}

void AdManager::ToggleBanner(bool show) {
    // Hiding is ignored as well as showing in no-ads mode; ToggleNoAds destroys the banner when it
    // turns the mode on.
    if (_noAds) return;
    if (BaseAdProvider* p = _provider.get()) p->ToggleBanner(show);
}

void AdManager::ToggleNoAds(bool noAds) {
    _noAds = noAds;
    if (!noAds) return;  // switching off lasts for this run only: the stored key stays
    // InitStep looks for this key on the next start. After ToggleNoAds(true) and then
    // ToggleNoAds(false), ads are back for the rest of this run and off again after a restart.
    PlayerPrefs::SetInt(NoAdsPrefKey, 1);
    PlayerPrefs::Save();
    DestroyBanner();
}

void AdManager::LoadInterstitial() {
    if (_noAds) return;
    if (BaseAdProvider* p = _provider.get()) p->LoadInterstitial();
}

// Does not test _noAds, because ToggleNoAds calls it with the flag already set.
void AdManager::DestroyBanner() {
    if (BaseAdProvider* p = _provider.get()) p->DestroyBanner();
}

// Subscriptions go to the provider's events; without a provider to the stand-ins.
#define PELK_AD_EVENT(Type, Name, field)                \
    Type& AdManager::Name() {                           \
        if (BaseAdProvider* p = _provider.get()) return p->Name(); \
        return _noProvider.field;                       \
    }
PELK_AD_EVENT(engine::Event<bool>, RewardedVideoAvailabilityChanged, rewardedVideoAvailabilityChanged)
PELK_AD_EVENT(engine::Event<>, RewardedVideoOpened, rewardedVideoOpened)
PELK_AD_EVENT(engine::Event<bool>, RewardedVideoClosed, rewardedVideoClosed)
PELK_AD_EVENT(engine::Event<const std::string&>, RewardedVideoRewarded, rewardedVideoRewarded)
PELK_AD_EVENT(engine::Event<const std::string&>, RewardedVideoClicked, rewardedVideoClicked)
PELK_AD_EVENT(engine::Event<>, InterstitialReady, interstitialReady)
PELK_AD_EVENT(engine::Event<>, InterstitialLoadFailed, interstitialLoadFailed)
PELK_AD_EVENT(engine::Event<>, InterstitialOpened, interstitialOpened)
PELK_AD_EVENT(engine::Event<bool>, InterstitialClosed, interstitialClosed)
PELK_AD_EVENT(engine::Event<>, InterstitialClicked, interstitialClicked)
PELK_AD_EVENT(engine::Event<>, BannerLoaded, bannerLoaded)
PELK_AD_EVENT(engine::Event<>, BannerLoadFailed, bannerLoadFailed)
PELK_AD_EVENT(engine::Event<>, BannerClicked, bannerClicked)
PELK_AD_EVENT(engine::Event<>, BannerLeftApplication, bannerLeftApplication)
PELK_AD_EVENT(engine::Event<bool>, BannerVisibilityChanged, bannerVisibilityChanged)
PELK_AD_EVENT(engine::Event<const ImpressionData&>, ImpressionSuccess, impressionSuccess)
#undef PELK_AD_EVENT

namespace {
const bool adManagerRegistered = engine::RegisterComponent<AdManager, BaseInitializer>("AdManager");
}  // namespace

}  // namespace pelk
