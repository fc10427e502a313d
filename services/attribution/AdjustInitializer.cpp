/*
 * Starts the attribution SDK and ties it to consent and ad revenue. Awake creates the SDK's scene
 * object; InitStep loads the configuration and starts a routine that waits for the consent module,
 * calls StartSdk, and finalizes once the SDK is enabled. StartSdk dereferences
 * _attribConfiguration, so it may run only after InitStep has loaded the asset. From then on paid
 * impressions flow from the ad manager through TrackAdRevenue to the SDK.
 */
#include "services/attribution/AdjustInitializer.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/vendors/AttributionSdk.h"
#include "platform/vendors/Secrets.h"
#include "services/core/PelkCore.h"

namespace pelk {

using engine::AttributionSdk;
using engine::Format;
using engine::Log;

engine::Ref<AdjustInitializer> AdjustInitializer::_instance;

AdjustInitializer* AdjustInitializer::Instance() { return _instance.get(); }

void AdjustInitializer::Awake() {
    _instance = this;
    if (engine::GameObject* templ = _adjustObjectTemplate.get()) {
        engine::GameObject* sdkObject = engine::Instantiate(*templ);
        // StartSdk passes the same name with each delegate, so object and delegates share one
        // constant.
        sdkObject->setName(SdkObjectName);
        _sdkObject = sdkObject;
    } else {
        Log::Warning("[Adjust] The module has no SDK object template; the SDK object is not created.");
    }
}

void AdjustInitializer::OnDestroy() {
    // An older module destroyed after a newer one has woken must not clear the newer one's
    // reference.
    if (_instance.get() == this) _instance.reset();
}

void AdjustInitializer::InitStep() {
    _attribConfiguration = engine::Resources::Load<AdjustAttribConfiguration>(AdjustAttribConfiguration::ResourcePath);
    if (!_attribConfiguration) {
        Log::Error(MissingConfigurationError);
        // Without the app token the SDK cannot start: the module stays unfinished, and the attribution
        // provider keeps its mapped events.
        return;
    }
    StartRoutine(StartWhenConsentIsDone());
}

engine::Routine AdjustInitializer::StartWhenConsentIsDone() {
    // StartSdk reads the consent answer once and does not ask again, so it must not run before the
    // consent module has finalized.
    co_await engine::WaitUntil([] {
        PelkCore* core = PelkCore::Instance();
        return core && core->IsModuleFinalized(PelkModuleKey::ConsentInitializer);
    });
    StartSdk();
    // There is no time limit: while the SDK stays disabled the module is not finalized, and
    // AdjustAnalyticsProvider keeps caching mapped events.
    co_await engine::WaitUntil([] { return AttributionSdk::Get().IsEnabled(); });
    FinalizeInit();
}

void AdjustInitializer::StartSdk() {
    const AdjustAttribConfiguration& cfg = *_attribConfiguration;
    const engine::AttributionLogLevel level = cfg.LogLevel();
    // The third argument is true only for the Suppress level; the level itself is set further
    // down.
    engine::AttributionConfig config(cfg.AppToken(), cfg.Environment(), level == engine::AttributionLogLevel::Suppress);
    // The bypass switch skips the warning as well as the lookup of the secret.
    if (!cfg.BypassAppSecret()) {
        // AppSecret also gives no value when the outside text does not parse, so the warning below
        // covers a malformed secret too.
        if (auto secret = cfg.AppSecret()) {
            Log::Info("[Adjust] Signing with the app secret.");
            config.setAppSecret(secret->secretId, secret->info1, secret->info2, secret->info3, secret->info4);
        } else {
            Log::Warning(std::string("[Adjust] No app secret is set. Set ") + engine::Secrets::AttributionAppSecret.env +
                       " or \"" + engine::Secrets::AttributionAppSecret.key +
                       "\" in the secrets file; the SDK starts without signing.");
        }
    }
    config.setLogLevel(level);
    config.setAttributionChangedDelegate([](const engine::AttributionData& a) { Log::Info(AttributionText(a)); }, SdkObjectName);
    config.setSessionSuccessDelegate(
        [](const engine::AttributionSessionSuccess& s) { Log::Info("[Adjust] Session success. " + s.message); }, SdkObjectName);
    config.setSessionFailureDelegate(
        [](const engine::AttributionSessionFailure& f) { Log::Info("[Adjust] Session failure. Message: " + f.message); },
        SdkObjectName);
    auto& sdk = AttributionSdk::Get();
    // config is moved from here, so its settings and delegates must be in place by now; the log
    // below uses the separate copy in level.
    sdk.Start(std::move(config));

    // Measurement consent only for an authorized answer of the finished consent module.
    const bool consent = TrackingConsentGranted(PelkCore::ConsentManager());
    Log::Info(Format::Compose("[Adjust] Consent: {0}", consent));
    Log::Info(std::string("[Adjust] LogLevel: ") + engine::AttributionLogLevelName(level));
    sdk.TrackMeasurementConsent(consent);

    // Subscribed after Start, so this path passes no ad revenue to the SDK before it has been
    // started.
    Listen(PelkCore::AdManager()->ImpressionSuccess(), [](const ImpressionData& impression) { TrackAdRevenue(impression); });
}

std::string AdjustInitializer::AttributionText(const engine::AttributionData& a) {
    // Neighbouring literals join before + is applied, so each line break and the label after it
    // form one literal.
    return "[Adjust] Attribution changed.\n"
           "Tracker name: " + a.trackerName + "\n"
           "Network name: " + a.network + "\n"
           "Adgroup name: " + a.adgroup + "\n"
           "AdID name: " + a.adid + "\n"
           "Campaign name: " + a.campaign + "\n"
           "Creative name: " + a.creative + "\n";
}

void AdjustInitializer::TrackAdRevenue(const ImpressionData& impression) {
    // A source other than AppLovinMAX is reported as "ironsource_sdk", so a value added to
    // AdRevenueSource falls under that name too.
    engine::AttributionAdRevenue revenue(impression.source == AdRevenueSource::AppLovinMAX ? "applovin_max_sdk"
                                                                                           : "ironsource_sdk");
    revenue.setRevenue(impression.revenue, impression.currency);
    revenue.adRevenueNetwork = impression.network;
    revenue.adRevenueUnit = impression.adunit;
    revenue.adRevenuePlacement = impression.placement;
    Log::Info("[Adjust] Ad Impression Success.\n"
              "Source: " + ToString(impression.source) + "\n"
              "Revenue: " + Format::ToText(impression.revenue) + "\n"
              "Network: " + impression.network + "\n"
              "AdUnit: " + impression.adunit + "\n"
              "Placement: " + impression.placement);
    AttributionSdk::Get().TrackAdRevenue(revenue);
}

namespace {
const bool adjustInitializerRegistered = engine::RegisterComponent<AdjustInitializer, BaseInitializer>("AdjustInitializer", [](auto& t) {
    t.field("_adjustObjectTemplate", &AdjustInitializer::_adjustObjectTemplate);
});
}  // namespace

}  // namespace pelk
