#pragma once
// Stand-in for the ad-mediation SDK: interstitial, rewarded and banner formats. Loads answer after a
// settable latency (real seconds) and are filled by a settable fill rate, drawn from the SDK's own
// seeded generator (or from a script of outcomes for tests), so the game's retry path runs. Shows
// report displayed, revenue paid, reward and hidden, or display failed, in the order the real SDK does.
// Every callback arrives on a later frame, on the main thread.
//
// Who shows the ad: when something listens to `adScreenRequested` (the desktop build), it is handed an
// `AdScreen` to draw with a countdown and to end (watched, closed early, failed). Otherwise the ad
// "plays" by itself for `adDuration` real seconds and ends with the settable outcome.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/WorldSystem.h"
#include "platform/vendors/VendorSupport.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* AdFormatLabel(AdFormat format);  // "INTER", "REWARDED", "BANNER", as ad descriptions carry them

// How a shown full-screen ad ends.
enum class AdOutcome {
    Complete,     // watched to the end: a rewarded ad grants its reward, then the ad is hidden
    CloseEarly,   // closed before the end: hidden without a reward
    DisplayFail,  // could not be shown: display failed, nothing else
};
bool ParseAdOutcome(std::string_view text, AdOutcome& out);  // "complete", "close-early", "display-fail"

enum class BannerPosition { TopCenter, BottomCenter };

// The ad description every callback carries.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;  // US dollars
};
struct AdError {
    int code = 0;
    std::string message;
};
struct AdReward {
    std::string label;
    int amount = 0;
};
struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
};

// The callbacks of one full-screen format (the reward only for rewarded ads).
struct FullscreenAdEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdInfo&> displayed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    Event<const std::string&, const AdInfo&> hidden;
    Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    Event<const std::string&, const AdReward&, const AdInfo&> receivedReward;
};
struct BannerAdEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
};

class AdMediationSdk;

// One full-screen ad on screen, handed to whoever draws it. Ending it more than once does nothing.
class AdScreen {
public:
    AdFormat format() const { return format_; }
    const std::string& adUnit() const { return adUnit_; }
    const std::string& placement() const { return placement_; }
    float countdownSeconds() const { return countdown_; }  // how long the ad runs before it may close as watched
    bool finished() const { return finished_; }

    void Complete();     // watched to the end
    void CloseEarly();   // the player closed it before the end
    void FailDisplay();  // the ad could not be drawn
    void Click();

private:
    friend class AdMediationSdk;
    void end(AdOutcome outcome);
    std::weak_ptr<AdMediationSdk*> sdk_;
    uint64_t showId_ = 0;
    AdFormat format_ = AdFormat::Interstitial;
    std::string adUnit_;
    std::string placement_;
    float countdown_ = 0;
    bool finished_ = false;
};

class AdMediationSdk : public WorldSystem {
public:
    struct Settings {
        double fillRate = 1;             // share of loads that are filled, 0..1
        double loadLatency = 0.5;        // real seconds until a load answers
        int initFrames = 1;              // frames from InitializeSdk to its callback
        double adDuration = 3;           // real seconds a self-playing ad runs (and the screen's countdown)
        AdOutcome outcome = AdOutcome::Complete;  // how self-playing ads end
        double interstitialRevenue = 0.012;
        double rewardedRevenue = 0.025;
        double bannerRevenue = 0.0008;
        std::string networkName = "AppLovin";
        uint64_t seed = 1;               // of the SDK's own generator, read at the first fill draw
    };
    struct LoadCall {
        AdFormat format;
        std::string adUnit;
    };
    struct ShowCall {
        AdFormat format;
        std::string adUnit;
        std::string placement;
    };
    struct Impression {
        AdFormat format;
        AdInfo ad;
    };
    struct BannerState {
        bool created = false;
        bool loaded = false;
        bool visible = false;
        BannerPosition position = BannerPosition::BottomCenter;
        std::map<std::string, std::string> extraParameters;
        std::optional<Color> backgroundColor;
        int loads = 0;
    };

    static Settings& DefaultSettings();
    // Applies "fill=0.7,latency=1.5,init-frames=2,duration=3,outcome=close-early,revenue=0.02,
    // banner-revenue=0.001,network=AppLovin,seed=7" to the defaults (and the current world's SDK).
    static std::string Configure(std::string_view options);
    static AdMediationSdk& Get();

    explicit AdMediationSdk(World& world);
    ~AdMediationSdk() override;
    Settings& settings() { return settings_; }

    // ---- the calls the game makes ------------------------------------------------------------
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    void SetHasUserConsent(bool consent);

    void LoadInterstitial(const std::string& adUnit);
    bool IsInterstitialReady(const std::string& adUnit) const;
    void ShowInterstitial(const std::string& adUnit, const std::string& placement = "", const std::string& customData = "");
    void LoadRewardedAd(const std::string& adUnit);
    bool IsRewardedAdReady(const std::string& adUnit) const;
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement = "", const std::string& customData = "");

    void CreateBanner(const std::string& adUnit, BannerPosition position);
    void LoadBanner(const std::string& adUnit);
    void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnit, Color color);
    void ShowBanner(const std::string& adUnit);
    void HideBanner(const std::string& adUnit);
    void DestroyBanner(const std::string& adUnit);

    Event<const AdSdkConfiguration&> sdkInitialized;
    FullscreenAdEvents interstitial;
    FullscreenAdEvents rewarded;
    BannerAdEvents banner;

    // ---- desktop hook ----------------------------------------------------------------------------
    // Raised when a full-screen ad goes on screen (after displayed and revenue paid). A listener draws
    // it and ends it through the screen; with no listener the ad plays by itself.
    Event<std::shared_ptr<AdScreen>> adScreenRequested;
    const std::shared_ptr<AdScreen>& currentScreen() const { return screen_; }

    // ---- settable outcomes for tests ------------------------------------------------------------
    // The next loads of a format are filled (true) or not, in order, before the fill rate is drawn.
    void QueueLoadResults(AdFormat format, std::vector<bool> filled);
    // The next shows of a format end so, in order, before the settings' outcome applies.
    void QueueShowOutcomes(AdFormat format, std::vector<AdOutcome> outcomes);
    // A click on the full-screen ad on screen, or on a created banner.
    void SimulateClick(AdFormat format, const std::string& adUnit);

    // ---- recorder ------------------------------------------------------------------------------
    const std::string& sdkKey() const { return sdkKey_; }  // for tests; never logged
    const std::vector<bool>& userConsentCalls() const { return consentCalls_; }
    std::optional<bool> hasUserConsent() const;
    int initializeCalls() const { return initializeCalls_; }
    const std::vector<LoadCall>& loadCalls() const { return loadCalls_; }
    int loadCount(AdFormat format) const;
    const std::vector<ShowCall>& showCalls() const { return showCalls_; }
    const std::vector<Impression>& impressions() const { return impressions_; }
    const BannerState* bannerState(const std::string& adUnit) const;
    // The banner on screen, if any (the desktop draws its strip).
    const BannerState* visibleBanner() const;
    bool isShowing() const { return showing_.has_value(); }
    void clearRecord();

    void OnPreUpdate() override;

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
        AdInfo ad;
    };
    struct Showing {
        uint64_t id;
        AdFormat format;
        std::string adUnit;
        AdInfo ad;
    };
    FullscreenAdEvents& eventsOf(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }
    Unit& unit(AdFormat format, const std::string& adUnit);
    const Unit* findUnit(const std::string& adUnit) const;
    void load(AdFormat format, const std::string& adUnit);
    bool drawFill(AdFormat format);
    AdOutcome nextOutcome(AdFormat format);
    AdInfo makeAd(AdFormat format, const std::string& adUnit);
    double revenueOf(AdFormat format) const;
    void show(AdFormat format, const std::string& adUnit, const std::string& placement);
    void present(uint64_t showId, AdOutcome outcome);
    void finish(uint64_t showId, AdOutcome outcome);
    void loadBanner(const std::string& adUnit);
    void payBanner(const std::string& adUnit);

    friend class AdScreen;

    Settings settings_;
    VendorCallQueue queue_;
    Xoshiro128 rng_;
    bool rngSeeded_ = false;
    std::shared_ptr<AdMediationSdk*> alive_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::string sdkKey_;
    std::vector<bool> consentCalls_;
    int initializeCalls_ = 0;
    std::map<std::string, Unit> units_;
    std::map<std::string, BannerState> banners_;
    std::map<std::string, bool> bannerPaid_;  // the current banner load has paid its impression
    std::map<AdFormat, std::deque<bool>> scriptedLoads_;
    std::map<AdFormat, std::deque<AdOutcome>> scriptedShows_;
    std::optional<Showing> showing_;
    uint64_t showId_ = 0;
    std::shared_ptr<AdScreen> screen_;
    int creatives_ = 0;
    std::vector<LoadCall> loadCalls_;
    std::vector<ShowCall> showCalls_;
    std::vector<Impression> impressions_;
};

}  // namespace engine
