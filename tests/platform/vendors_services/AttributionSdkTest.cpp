#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/World.h"
#include "platform/vendors/AttributionSdk.h"

using namespace engine;

namespace {
class AttributionSdkTest : public ::testing::Test {
protected:
    World world;
    // Must stay below world: members are initialized in the order they are declared, and Get() has
    // to find this test's world.
    AttributionSdk& sdk = AttributionSdk::Get();
    void frames(int n) { for (int i = 0; i < n; ++i) world.Step(0.02f); }
};
}  // namespace

TEST_F(AttributionSdkTest, EnabledAfterTheSetFramesThenSessionThenAttribution) {
    sdk.settings().enabledAfterFrames = 3;
    std::vector<std::string> seen;
    AttributionConfig config("token", AttributionEnvironment::Sandbox, true);
    // The three callbacks write to one list, so a single comparison checks that both expected ones
    // came, in order, and that no failure was reported.
    config.setSessionSuccessDelegate([&](const AttributionSessionSuccess& s) { seen.push_back("success:" + s.message); });
    config.setSessionFailureDelegate([&](const AttributionSessionFailure&) { seen.push_back("failure"); });
    config.setAttributionChangedDelegate([&](const AttributionData& a) { seen.push_back("attribution:" + a.trackerName); });
    sdk.Start(config);
    frames(2);
    EXPECT_FALSE(sdk.IsEnabled());
    frames(1);
    EXPECT_TRUE(sdk.IsEnabled());
    // With 3 frames set, the SDK is off after two steps and on after the third. The fourth leaves
    // room for the session and attribution callbacks, which follow the enabling.
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"success:Session tracked", "attribution:Organic"}));
    ASSERT_TRUE(sdk.startedConfig());
    EXPECT_EQ(sdk.startedConfig()->appToken, "token");
    EXPECT_EQ(sdk.startedConfig()->sdkObjectName, "Adjust");
}

TEST_F(AttributionSdkTest, FailingSessionAndNeverEnabled) {
    sdk.settings().sessionSucceeds = false;
    bool failed = false;
    AttributionConfig config("t", AttributionEnvironment::Production, false);
    config.setSessionFailureDelegate([&](const AttributionSessionFailure&) { failed = true; });
    sdk.Start(config);
    frames(2);
    EXPECT_TRUE(failed);

    World other;
    // Get() is called again because sdk still refers to the first world's SDK. The failing session
    // set there does not matter for this one.
    auto& never = AttributionSdk::Get();
    never.settings().neverEnabled = true;
    never.Start(AttributionConfig("t", AttributionEnvironment::Sandbox, false));
    for (int i = 0; i < 50; ++i) other.Step(0.02f);
    EXPECT_FALSE(never.IsEnabled());
}

TEST_F(AttributionSdkTest, RecordsTokensRevenueConsentAndTheSecret) {
    AttributionConfig config("t", AttributionEnvironment::Sandbox, false);
    // The five numbers differ in length, so two swapped parts would show in the comparison below.
    config.setAppSecret(1, 22, 333, 4444, 55555);
    sdk.Start(config);
    sdk.Start(AttributionConfig("second", AttributionEnvironment::Sandbox, false));  // ignored
    // Consent is kept as a list of calls, which tells a recorded refusal from no call at all.
    sdk.TrackMeasurementConsent(false);
    sdk.TrackEvent("abc123");
    AttributionAdRevenue r("applovin_max_sdk");
    r.setRevenue(0.5, "USD");
    r.adRevenueNetwork = "Net";
    // No frame is stepped in this test, so events and revenue have to be recorded within the call
    // itself.
    sdk.TrackAdRevenue(r);
    EXPECT_EQ(sdk.startedConfig()->appToken, "t");
    EXPECT_EQ(sdk.startedConfig()->appSecret, (AttributionAppSecret{1, 22, 333, 4444, 55555}));
    EXPECT_EQ(sdk.measurementConsentCalls(), (std::vector<bool>{false}));
    EXPECT_EQ(sdk.trackedEvents(), (std::vector<std::string>{"abc123"}));
    ASSERT_EQ(sdk.trackedAdRevenue().size(), 1u);
    EXPECT_EQ(sdk.trackedAdRevenue()[0].source, "applovin_max_sdk");
    EXPECT_EQ(sdk.trackedAdRevenue()[0].revenue, 0.5);
    EXPECT_EQ(sdk.trackedAdRevenue()[0].currency, "USD");
}

TEST_F(AttributionSdkTest, SdkObjectSurvivesSceneLoads) {
    GameObject* g = world.CreateObject("Adjust");
    g->AddComponent<AttributionSdkObject>();
    // Adding the component is enough to move the object to the scene that survives loads; no step
    // is needed. The null check comes first so that a missing scene fails the test instead of
    // crashing it.
    EXPECT_TRUE(g->scene() && g->scene()->isDontDestroyOnLoad());
}

TEST(AttributionSdkConfigureTest, OptionTexts) {
    // The defaults are shared by the process, so they are copied here and put back at the end.
    auto saved = AttributionSdk::DefaultSettings();
    EXPECT_EQ(AttributionSdk::Configure("enabled-frames=4,session=failure"), "");
    EXPECT_EQ(AttributionSdk::DefaultSettings().enabledAfterFrames, 4);
    EXPECT_FALSE(AttributionSdk::DefaultSettings().sessionSucceeds);
    EXPECT_NE(AttributionSdk::Configure("session=later"), "");
    AttributionSdk::DefaultSettings() = saved;
}
