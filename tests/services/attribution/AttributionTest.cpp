/*
 * Follows analytics events, consent and ad revenue from the service root through the attribution
 * module into a simulated attribution SDK, then reads back what that SDK recorded. Each test sets
 * the templates, configuration, consent answer and secrets first and launches afterwards, because
 * the module reads them while it starts. Frames are then stepped through the stages in order:
 * consent finishes, the SDK starts, the SDK reports itself enabled, the module finishes. Mapped
 * events logged before the last stage wait in the analytics provider and are flushed to the SDK in
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vendors/AdMediationSdk.h"
#include "platform/vendors/AttributionSdk.h"
#include "platform/vendors/Secrets.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/ServiceModulesFixture.h"
#include "services/attribution/AdjustAnalyticsProvider.h"
#include "services/attribution/AdjustAttribConfiguration.h"
#include "services/attribution/AdjustInitializer.h"

using namespace engine;
using namespace pelk;
using namespace modules_test;

namespace {
// "Level" is listed twice on purpose: the later entry must win, so its token is "tok002" and "old"
// should not reach the SDK.
const char* kAttribConfig = R"({"type": "AdjustAttribConfiguration", "_appToken": "apptok",
    "_adjustEvents": [{"EventId": "FirstSession", "AdjustEventToken": "tok001"},
                      {"EventId": "Level", "AdjustEventToken": "old"},
                      {"EventId": "Level", "AdjustEventToken": "tok002"},
                      {"EventId": "SKAN_AdTier_1", "AdjustEventToken": "tok003"}],
    "_environment": "Production", "_logLevel": "Warn"})";

// The real analytics manager with the attribution provider only, the attribution module and a consent
// module; the attribution SDK reports itself enabled a few frames after its start.
class AttributionTest : public ServiceModulesTest {
protected:
    // The base constructor has already made an empty resource folder with the app configuration,
    // so these writes only add to it. All of them must happen before a launch, but their order
    // among themselves does not matter, since references are resolved on loading.
    AttributionTest() {
        Secrets::Reset();
        Module("AnalyticsManager");
        Module("AdjustInitializer", R"("_adjustObjectTemplate": "res:Vendors/Adjust")");
        Write("Vendors/Adjust", Template("Adjust", "AttributionSdkObject"));
        Consent();
        // The only file under AnalyticsProviders, which is why Provider() can take the first entry
        // of the manager's list.
        Write("AnalyticsProviders/Adjust", Template("AdjustAnalyticsProvider", "AdjustAnalyticsProvider"));
        Write("PelkConfigs/AdjustAttribConfiguration", kAttribConfig);
    }
    // Secrets are static state, so a value set by one test would otherwise reach the next.
    ~AttributionTest() override { Secrets::Reset(); }

    // The SDK settings are applied inside the launch, after the new world exists and before the
    // root component is added, so they are in place when the modules start. A launch replaces the
    // world, so settings made earlier by hand could be lost.
    PelkCore* LaunchWith(int enabledAfterFrames, bool neverEnabled = false) {
        return Launch([=] {
            auto& s = AttributionSdk::Get().settings();
            s.enabledAfterFrames = enabledAfterFrames;
            s.neverEnabled = neverEnabled;
        });
    }
    static void Log(const std::string& id) { PelkCore::AnalyticsManager()->LogEvent({id}); }
    static const std::vector<std::string>& Tracked() { return AttributionSdk::Get().trackedEvents(); }
    // Gives null when the active manager is not the real AnalyticsManager, when it has no
    // providers yet, or when the first one is of another type.
    AdjustAnalyticsProvider* Provider() const {
        auto* m = dynamic_cast<AnalyticsManager*>(PelkCore::AnalyticsManager());
        return m && !m->Providers().empty() ? dynamic_cast<AdjustAnalyticsProvider*>(m->Providers()[0]) : nullptr;
    }
};
}  // namespace

// Two events are logged before consent and one after the SDK has started but before it is enabled.
// All three must come out in logging order: Level, SKAN_AdTier_1, Level gives tok002, tok003,
// tok002.
TEST_F(AttributionTest, MappedEventsAreHeldUntilTheModuleFinishesThenTrackedInOrder) {
    LogCapture log;
    TestConsent::finishAtStart = false;
    LaunchWith(3);
    Log("Level");
    Log("SKAN_AdTier_1");
    // Ten frames are well past the three-frame enable delay, so the empty list shows that the
    // delay runs from the SDK's start and not from the launch.
    Frames(10);
    EXPECT_TRUE(Tracked().empty());  // consent has not finished: the SDK is not even started
    EXPECT_EQ(AttributionSdk::Get().startCalls(), 0);
    ConsentModule()->Finish();
    // Two frames are fewer than the three the SDK needs, so the next event is logged while the
    // module is still waiting.
    Frames(2);
    Log("Level");
    // The attribution module is looked up under the AppsFlyerWrapper key, here and in the other
    // tests.
    EXPECT_FALSE(Finished(PelkModuleKey::AppsFlyerWrapper));
    EXPECT_TRUE(Tracked().empty());
    Frames(5);
    ASSERT_TRUE(Finished(PelkModuleKey::AppsFlyerWrapper));
    EXPECT_EQ(Tracked(), (std::vector<std::string>{"tok002", "tok003", "tok002"}));
    EXPECT_TRUE(log.contains("Adjust is ready. Cached Events: 3"));
    EXPECT_TRUE(log.contains("[Adjust] Found event. Id: Level, token: tok002"));
    Log("FirstSession");
    EXPECT_EQ(Tracked().back(), "tok001");  // straight through once ready
}

// The token lookup happens when the event is logged, not when the held events are flushed, so an
// unknown id is reported at once and takes no room in the cache.
TEST_F(AttributionTest, UnmappedEventsAreDroppedAtOnceBeforeAndAfterTheModuleFinishes) {
    LogCapture log;
    LaunchWith(5);
    Log("NotMapped");
    EXPECT_TRUE(log.contains("[Adjust] Can not find event. Id: NotMapped"));
    EXPECT_EQ(Provider()->CachedEventCount(), 0u);  // not held back either
    Frames(10);
    ASSERT_TRUE(Finished(PelkModuleKey::AppsFlyerWrapper));
    Log("AlsoNotMapped");
    EXPECT_TRUE(log.contains("[Adjust] Can not find event. Id: AlsoNotMapped"));
    EXPECT_TRUE(Tracked().empty());
    EXPECT_EQ(*Provider()->TokenOf("Level"), "tok002");  // a later entry replaces an earlier one
}

// Only Authorized may turn measurement consent on. The test consent module reports Authorized
// until it has finished, so a module that read the status too early would fail the first two
// cases.
TEST_F(AttributionTest, StartsTheSdkFromTheConfigurationWithMeasurementConsentOnlyWhenAuthorized) {
    struct Case {
        ATTResponseStatus answer;
        bool consent;
        const char* line;
    };
    for (Case c : {Case{ATTResponseStatus::Incompatible, false, "[Adjust] Consent: False"},
                   Case{ATTResponseStatus::DeniedOrRestricted, false, "[Adjust] Consent: False"},
                   Case{ATTResponseStatus::Authorized, true, "[Adjust] Consent: True"}}) {
        LogCapture log;
        // Static, and read as the consent module finishes in its start, so it has to be set before
        // the launch.
        TestConsent::answer = c.answer;
        LaunchWith(2);
        // One frame is enough to start the SDK, yet too few for it to be enabled, which takes two.
        Frames(1);
        const auto& config = AttributionSdk::Get().startedConfig();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->appToken, "apptok");
        EXPECT_EQ(config->environment, AttributionEnvironment::Production);
        EXPECT_EQ(config->logLevel, AttributionLogLevel::Warn);
        EXPECT_FALSE(config->allowSuppressLogLevel);
        EXPECT_EQ(config->sdkObjectName, "Adjust");
        // Comparing with a one-element list also checks that consent is passed on exactly once per
        // launch.
        EXPECT_EQ(AttributionSdk::Get().measurementConsentCalls(), (std::vector<bool>{c.consent}));
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_TRUE(log.contains("[Adjust] LogLevel: Warn"));
        // By now the SDK is enabled and has reported its session and attribution. Names it leaves
        // blank are still printed, with nothing after the colon.
        Frames(3);
        EXPECT_TRUE(log.contains("[Adjust] Session success. Session tracked"));
        EXPECT_TRUE(log.contains(
            "[Adjust] Attribution changed.\nTracker name: Organic\nNetwork name: Organic\nAdgroup name: \nAdID name: \n"
            "Campaign name: \nCreative name: \n"));
    }
}

TEST_F(AttributionTest, SigningSecretComesFromOutsideTheRepositoryAndIsNeverLogged) {
    struct Case {
        bool bypass;
        std::optional<std::string> secret;
        std::optional<AttributionAppSecret> expected;
    };
    // In order: a valid secret is used, a valid secret is ignored because of the bypass flag, no
    // secret is set, and a secret that does not parse counts as none.
    const std::vector<Case> cases = {
        {false, "918273,445566,778899,112233,665544", AttributionAppSecret{918273, 445566, 778899, 112233, 665544}},
        {true, "918273,445566,778899,112233,665544", std::nullopt},
        {false, std::nullopt, std::nullopt},
        {false, "not,five,numbers", std::nullopt},
    };
    for (const Case& c : cases) {
        // Without this, the secret of the case before would still be set in the third case, which
        // sets none itself.
        Secrets::Reset();
        if (c.secret) Secrets::Set(Secrets::AttributionAppSecret, *c.secret);
        // Rewriting the file also drops the resource cache, so the launch below reads this case's
        // bypass flag.
        Write("PelkConfigs/AdjustAttribConfiguration",
              std::string(R"({"type": "AdjustAttribConfiguration", "_appToken": "t", "_bypassAppSecret": )") +
                  (c.bypass ? "true" : "false") + "}");
        LogCapture log;
        LaunchWith(1);
        Frames(1);
        ASSERT_TRUE(AttributionSdk::Get().startedConfig());
        EXPECT_EQ(AttributionSdk::Get().startedConfig()->appSecret, c.expected);
        EXPECT_EQ(log.contains("[Adjust] Signing with the app secret."), c.expected.has_value());
        // Each number is searched for on its own, so a line showing just one of them, or all of
        // them in another format, still fails.
        for (const char* part : {"918273", "445566", "778899", "112233", "665544"})
            EXPECT_FALSE(log.containsSubstring(part)) << part;
        // The notice is expected only when signing was wanted but no usable secret was found, so
        // for the last two cases. With the bypass on, the module stays quiet.
        EXPECT_EQ(log.containsSubstring("[Adjust] No app secret is set."), !c.bypass && !c.expected);
    }
}

TEST_F(AttributionTest, PaidImpressionsAreTrackedAsAdRevenueBySource) {
    LaunchWith(1);
    Frames(3);
    ASSERT_TRUE(Finished(PelkModuleKey::AppsFlyerWrapper));
    // Starts after the launch, so it holds only what the impressions log.
    LogCapture log;
    // With no ad module the root's ad manager is the fallback; its impression event is the one the
    // module listens to, as it would be the facade's.
    ImpressionData max{AdRevenueSource::AppLovinMAX, 0.025, "USD", "AppLovin", "unit-r", "shop"};
    // Two sources are sent because each has its own name on the SDK side: AppLovinMAX becomes
    // "applovin_max_sdk" and IronSource becomes "ironsource_sdk".
    ImpressionData iron{AdRevenueSource::IronSource, 0.5, "USD", "Net", "unit-i", "p"};
    PelkCore::AdManager()->ImpressionSuccess().Invoke(max);
    PelkCore::AdManager()->ImpressionSuccess().Invoke(iron);
    const auto& revenue = AttributionSdk::Get().trackedAdRevenue();
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(revenue[0].source, "applovin_max_sdk");
    // An exact comparison: the amount must arrive without rounding.
    EXPECT_EQ(revenue[0].revenue, 0.025);
    EXPECT_EQ(revenue[0].currency, "USD");
    EXPECT_EQ(revenue[0].adRevenueNetwork, "AppLovin");
    EXPECT_EQ(revenue[0].adRevenueUnit, "unit-r");
    EXPECT_EQ(revenue[0].adRevenuePlacement, "shop");
    EXPECT_EQ(revenue[1].source, "ironsource_sdk");
    EXPECT_TRUE(log.contains(
        "[Adjust] Ad Impression Success.\nSource: AppLovinMAX\nRevenue: 0.025\nNetwork: AppLovin\nAdUnit: unit-r\nPlacement: shop"));
}

TEST_F(AttributionTest, WaitsForTheSdkToBeEnabledWithoutTimeOut) {
    LaunchWith(0, true);
    Log("Level");
    // Ten seconds at 0.02 s a frame is about 500 frames. The SDK is still started only once, and
    // the event stays cached, neither sent nor dropped.
    Run(10.f);
    EXPECT_EQ(AttributionSdk::Get().startCalls(), 1);
    EXPECT_FALSE(Finished(PelkModuleKey::AppsFlyerWrapper));
    EXPECT_TRUE(Tracked().empty());
    EXPECT_EQ(Provider()->CachedEventCount(), 1u);
}

TEST_F(AttributionTest, MissingConfigurationIsReportedAndNothingStarts) {
    // Undoes the fixture's write. With no configuration there is no mapping either, so "Level",
    // known in the other tests, is reported as not found below.
    Remove("PelkConfigs/AdjustAttribConfiguration");
    LogCapture log;
    LaunchWith(1);
    Log("Level");
    Run(1.f);
    EXPECT_TRUE(log.contains(AdjustInitializer::MissingConfigurationError));
    EXPECT_EQ(AttributionSdk::Get().startCalls(), 0);
    EXPECT_FALSE(Finished(PelkModuleKey::AppsFlyerWrapper));
    EXPECT_TRUE(log.contains("[Adjust] Can not find event. Id: Level"));
    EXPECT_TRUE(Tracked().empty());
}

TEST_F(AttributionTest, ModuleCreatesTheSdkObjectNamedAdjust) {
    LaunchWith(1);
    AdjustInitializer* module = AdjustInitializer::Instance();
    ASSERT_TRUE(module);
    ASSERT_TRUE(module->SdkObject());
    EXPECT_EQ(module->SdkObject()->name(), "Adjust");
    EXPECT_TRUE(module->SdkObject()->GetComponent<AttributionSdkObject>());
    // The SDK object must outlive scene changes, so it has to sit in the scene that is kept across
    // loads.
    EXPECT_TRUE(module->SdkObject()->scene()->isDontDestroyOnLoad());
}

// Exactly five integers are accepted. Spaces around a number and a minus sign are allowed, while
// four or six numbers, or one part that is no number, reject the whole text.
TEST(AttributionSecretTextTest, ParsesFiveIntegers) {
    EXPECT_EQ(ParseAttributionAppSecret("1,2,3,4,5"), (AttributionAppSecret{1, 2, 3, 4, 5}));
    EXPECT_EQ(ParseAttributionAppSecret(" 1, 2 ,3,4, -5"), (AttributionAppSecret{1, 2, 3, 4, -5}));
    EXPECT_FALSE(ParseAttributionAppSecret("1,2,3,4"));
    EXPECT_FALSE(ParseAttributionAppSecret("1,2,3,4,5,6"));
    EXPECT_FALSE(ParseAttributionAppSecret("1,2,x,4,5"));
    EXPECT_FALSE(ParseAttributionAppSecret(""));
}
