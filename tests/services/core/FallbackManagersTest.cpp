#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "services/contracts/DummyAdManager.h"
#include "services/contracts/DummyAnalyticsManager.h"
#include "services/contracts/DummyRemoteConfigManager.h"
#include "services/contracts/DummyUIManager.h"
#include "services/core/ServicesTestSupport.h"

using namespace engine;
using namespace pelk;
using services_test::HasLine;

TEST(DummyAnalyticsManager, WritesTheIdAndEachValueInOrderAsAWarning) {
    struct Case {
        PelkAnalyticsEvent event;
        std::string line;
    };
    // A line holds the id and then a colon and value for each parameter; the keys are left out. In
    // "Replaced" the second "a" overwrites the first but keeps its place, so a=3 and b=2 give
    // ":3:2". No parameters and an empty list read the same.
    const std::vector<Case> cases = {
        {{"NewSession", 0, EventParameters{{"sessionCount", "3"}, {"sessionTime", "10.5"}}},
         "[Analytics Event]: NewSession:3:10.5"},
        {{"FirstSession"}, "[Analytics Event]: FirstSession"},
        {{"Empty", 0, EventParameters{}}, "[Analytics Event]: Empty"},
        {{"Replaced", 0, EventParameters{{"a", "1"}, {"b", "2"}, {"a", "3"}}}, "[Analytics Event]: Replaced:3:2"},
    };
    DummyAnalyticsManager m;
    for (const auto& c : cases) {
        LogCapture log;
        m.LogEvent(c.event);
        EXPECT_TRUE(HasLine(log, LogLevel::Warning, c.line)) << c.line;
        // The capture is new for each case, so this proves that one event writes one line and
        // nothing more.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(DummyAdManager, GrantsRewardedAndInterstitialAtOnceInOrder) {
    DummyAdManager ads;
    std::vector<std::string> order;
    ads.RewardedVideoRewarded().Add([&](const std::string& p) { order.push_back("rewarded:" + p); });
    ads.RewardedVideoClosed().Add([&](bool ok) { order.push_back(std::string("closed:") + (ok ? "true" : "false")); });
    ads.RewardedVideoOpened().Add([&] { order.push_back("opened"); });
    ads.InterstitialOpened().Add([&] { order.push_back("int-opened"); });
    ads.InterstitialClosed().Add([&](bool ok) { order.push_back(std::string("int-closed:") + (ok ? "true" : "false")); });

    EXPECT_TRUE(ads.IsRewardedAvailable());
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    ads.ShowRewardedVideo("Upgrade", [&](bool ok) { order.push_back(std::string("cb:") + (ok ? "true" : "false")); });
    ads.ShowInterstitial("AfterServe", [&](bool ok) { order.push_back(std::string("int-cb:") + (ok ? "true" : "false")); });
    // Each closing event comes before the caller's own callback, and all of it happens inside the
    // Show call. The two opened handlers are hooked up to show that they are not raised.
    EXPECT_EQ(order, (std::vector<std::string>{"rewarded:Upgrade", "closed:true", "cb:true", "int-closed:true",
                                               "int-cb:true"}));
    ads.ToggleNoAds(true);
    EXPECT_FALSE(ads.NoAdsEnabled());
    ads.ShowRewardedVideo("NoCallback", nullptr);  // a missing callback is fine
}

TEST(DummyRemoteConfigManager, AnswersTheCallersDefaultAndNeverInitializes) {
    DummyRemoteConfigManager rc;
    // Even after this call the manager reports itself uninitialized, so code that waits for remote
    // configuration keeps waiting.
    rc.Initialize();
    EXPECT_FALSE(rc.IsInitalized());
    // The defaults here differ from false, zero and empty text, so a manager that answered with
    // blank values would fail.
    EXPECT_TRUE(rc.GetBool("ShowTutorial", true));
    EXPECT_EQ(rc.GetInt("PlayerBaseCapacity", 5), 5);
    EXPECT_FLOAT_EQ(rc.GetFloat("PlayerBaseSpeed", 4.f), 4.f);
    EXPECT_EQ(rc.GetString("DayOneNotificationTitle", "Gorvenna"), "Gorvenna");
    EXPECT_EQ(rc.GetMode(), RemoteConfigMode::DefaultParameter);
    EXPECT_FALSE(rc.HasKey("PlayerBaseSpeed"));
}

TEST(DummyUIManager, LogsItsTwoLines) {
    LogCapture log;
    DummyUIManager ui;
    ui.Initialize();
    ui.LevelEnd();
    // Comparing the whole list also proves that neither call logs anything else.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Dummy UI Manager initialized.", "Dummy UI"}));
    EXPECT_FALSE(ui.IsInitalized());
}
