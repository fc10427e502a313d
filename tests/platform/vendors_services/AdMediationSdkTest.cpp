/*
 * Runs the ad SDK through loading, showing, paying and closing ads, and compares the order of its
 * callbacks. The fixture turns each callback into a word in one shared list. A test sets the
 * settings or queues results, loads a unit, steps the world past the latency, shows the ad and
 * steps again; answers come from those steps, not from inside the calls. Many tests clear the list
 * between load and show so that only the show sequence is compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/World.h"
#include "platform/vendors/AdMediationSdk.h"

using namespace engine;

namespace {
// Writes every callback of the SDK as one word, so a test compares whole sequences.
class AdMediationSdkTest : public ::testing::Test {
protected:
    World world;
    // Declared after world, so Get() is called once the World exists. Tests that build their own
    // World keep the same order.
    AdMediationSdk& sdk = AdMediationSdk::Get();
    std::vector<std::string> seen;

    AdMediationSdkTest() {
        // Short times that fit the waits below: 0.2 seconds of stepping covers a load, and 1.5
        // seconds covers a whole ad.
        sdk.settings().loadLatency = 0.1;
        sdk.settings().adDuration = 1;
        watch(sdk.interstitial, "int");
        watch(sdk.rewarded, "rew");
        sdk.banner.loaded.Add([this](const std::string&, const AdInfo&) { seen.push_back("ban:loaded"); });
        sdk.banner.loadFailed.Add([this](const std::string&, const AdError&) { seen.push_back("ban:failed"); });
        sdk.banner.revenuePaid.Add([this](const std::string&, const AdInfo&) { seen.push_back("ban:revenue"); });
        sdk.banner.clicked.Add([this](const std::string&, const AdInfo&) { seen.push_back("ban:clicked"); });
    }
    // The prefix is captured by value because the handlers outlive this call. Interstitials and
    // rewarded ads have the same set of events, so one function serves both and a reward on an
    // interstitial would show up in the list.
    void watch(FullscreenAdEvents& ev, std::string p) {
        ev.loaded.Add([this, p](const std::string&, const AdInfo&) { seen.push_back(p + ":loaded"); });
        ev.loadFailed.Add([this, p](const std::string&, const AdError&) { seen.push_back(p + ":failed"); });
        ev.displayed.Add([this, p](const std::string&, const AdInfo&) { seen.push_back(p + ":displayed"); });
        ev.revenuePaid.Add([this, p](const std::string&, const AdInfo&) { seen.push_back(p + ":revenue"); });
        ev.receivedReward.Add([this, p](const std::string&, const AdReward&, const AdInfo&) { seen.push_back(p + ":reward"); });
        ev.clicked.Add([this, p](const std::string&, const AdInfo&) { seen.push_back(p + ":clicked"); });
        ev.hidden.Add([this, p](const std::string&, const AdInfo&) { seen.push_back(p + ":hidden"); });
        ev.displayFailed.Add([this, p](const std::string&, const AdError&, const AdInfo&) { seen.push_back(p + ":displayfailed"); });
    }
    void run(float seconds) { world.Run(seconds, 0.02f); }
};
}  // namespace

TEST_F(AdMediationSdkTest, InitializesOnALaterFrame) {
    bool done = false;
    // The handler is attached before InitializeSdk, and done takes the success flag from the
    // configuration, so it stays false if the start fails.
    sdk.sdkInitialized.Add([&](const AdSdkConfiguration& c) { done = c.isSuccessfullyInitialized; });
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    EXPECT_FALSE(sdk.IsInitialized());
    world.Step(0.02f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(AdMediationSdkTest, LoadAnswersAfterTheLatencyAndOnlyOncePerUnitAtATime) {
    sdk.settings().loadLatency = 0.5;
    sdk.LoadInterstitial("int-unit");
    sdk.LoadInterstitial("int-unit");  // already loading: no second answer
    // Stops at 0.4 of the 0.5 second latency; the next run reaches 0.6.
    run(0.4f);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(sdk.IsInterstitialReady("int-unit"));
    run(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"int:loaded"}));
    EXPECT_TRUE(sdk.IsInterstitialReady("int-unit"));
    // Readiness is kept per format, so the same unit name is not ready as a rewarded ad.
    EXPECT_FALSE(sdk.IsRewardedAdReady("int-unit"));
}

TEST_F(AdMediationSdkTest, FillRateDecidesLoadsDeterministicallyForASeed) {
    // Each draw gets its own World and sets the seed before the first load, so equal seeds must
    // repeat the same pattern of 200 results. With no latency, one step is enough for each answer.
    auto draw = [](uint64_t seed, double fill) {
        World w;
        auto& s = AdMediationSdk::Get();
        s.settings().loadLatency = 0;
        s.settings().fillRate = fill;
        s.settings().seed = seed;  // read at the first draw
        std::string pattern;
        s.rewarded.loaded.Add([&](const std::string&, const AdInfo&) { pattern += 'L'; });
        s.rewarded.loadFailed.Add([&](const std::string&, const AdError&) { pattern += 'F'; });
        for (int i = 0; i < 200; ++i) {
            s.LoadRewardedAd("r" + std::to_string(i));  // a fresh unit: every load draws
            w.Step(0.01f);
        }
        return pattern;
    };
    std::string a = draw(1, 0.5), b = draw(1, 0.5), c = draw(2, 0.5);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    auto fills = std::count(a.begin(), a.end(), 'L');
    // At a fill of 0.5 about 100 of the 200 loads succeed, with a standard deviation near 7. The
    // limits lie 30 away, over four deviations, so only a skewed draw should miss them. A fill of
    // 0 must give no successes.
    EXPECT_GT(fills, 70);
    EXPECT_LT(fills, 130);
    std::string none = draw(1, 0);
    EXPECT_EQ(std::count(none.begin(), none.end(), 'L'), 0);
}

TEST_F(AdMediationSdkTest, ScriptedLoadResultsComeBeforeTheFillRate) {
    // Queued results are used one per load, in order. Each load runs to its answer before the
    // next, because a load on a unit that is still loading is ignored.
    sdk.QueueLoadResults(AdFormat::Interstitial, {false, false, true});
    for (int i = 0; i < 3; ++i) {
        sdk.LoadInterstitial("i");
        run(0.2f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"int:failed", "int:failed", "int:loaded"}));
}

TEST_F(AdMediationSdkTest, ShowSequencesFollowTheRealSdkOrder) {
    struct Case {
        AdFormat format;
        AdOutcome outcome;
        std::vector<std::string> expected;
    };
    // Revenue is paid on display, before the outcome is known, so closing early loses only the
    // reward. Interstitials give no reward, so both of their endings look alike. A failed display
    // brings neither revenue nor a hidden event.
    const std::vector<Case> cases = {
        {AdFormat::Rewarded, AdOutcome::Complete, {"rew:displayed", "rew:revenue", "rew:reward", "rew:hidden"}},
        {AdFormat::Rewarded, AdOutcome::CloseEarly, {"rew:displayed", "rew:revenue", "rew:hidden"}},
        {AdFormat::Rewarded, AdOutcome::DisplayFail, {"rew:displayfailed"}},
        {AdFormat::Interstitial, AdOutcome::Complete, {"int:displayed", "int:revenue", "int:hidden"}},
        {AdFormat::Interstitial, AdOutcome::CloseEarly, {"int:displayed", "int:revenue", "int:hidden"}},
        {AdFormat::Interstitial, AdOutcome::DisplayFail, {"int:displayfailed"}},
    };
    for (const Case& c : cases) {
        bool rewardedAd = c.format == AdFormat::Rewarded;
        if (rewardedAd) sdk.LoadRewardedAd("u-rew"); else sdk.LoadInterstitial("u-int");
        run(0.2f);
        // Drops the loaded word, leaving only what the show causes.
        seen.clear();
        sdk.QueueShowOutcomes(c.format, {c.outcome});
        if (rewardedAd) sdk.ShowRewardedAd("u-rew", "place"); else sdk.ShowInterstitial("u-int", "place");
        EXPECT_TRUE(seen.empty());  // nothing inside the call
        run(1.5f);
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.format) << "/" << static_cast<int>(c.outcome);
        EXPECT_FALSE(sdk.isShowing());
        // Showing uses up the loaded ad, even when the display fails, so the unit has to be loaded
        // again.
        EXPECT_FALSE(rewardedAd ? sdk.IsRewardedAdReady("u-rew") : sdk.IsInterstitialReady("u-int"));
    }
}

TEST_F(AdMediationSdkTest, ShowingWithoutAReadyAdFailsTheDisplay) {
    AdError error;
    // Added alongside the fixture's own handler, to keep the error itself.
    sdk.rewarded.displayFailed.Add([&](const std::string&, const AdError& e, const AdInfo&) { error = e; });
    sdk.ShowRewardedAd("nothing-loaded", "p");
    run(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"rew:displayfailed"}));
    EXPECT_NE(error.code, 0);
    EXPECT_TRUE(sdk.impressions().empty());
}

TEST_F(AdMediationSdkTest, PaidImpressionCarriesTheRevenueAndThePlacement) {
    sdk.settings().rewardedRevenue = 0.04;
    sdk.settings().networkName = "MockNet";
    AdInfo paid;
    sdk.rewarded.revenuePaid.Add([&](const std::string&, const AdInfo& ad) { paid = ad; });
    sdk.LoadRewardedAd("r");
    run(0.2f);
    // The placement is given at show time, while the revenue and network name come from the
    // settings. All of them must meet in the same AdInfo.
    sdk.ShowRewardedAd("r", "shop");
    run(1.5f);
    EXPECT_DOUBLE_EQ(paid.revenue, 0.04);
    EXPECT_EQ(paid.networkName, "MockNet");
    EXPECT_EQ(paid.placement, "shop");
    EXPECT_EQ(paid.adUnitIdentifier, "r");
    EXPECT_EQ(paid.adFormat, "REWARDED");
    ASSERT_EQ(sdk.impressions().size(), 1u);
}

TEST_F(AdMediationSdkTest, ScreenListenerEndsTheAdOnceWhicheverWayItIsEnded) {
    struct Case {
        // A pointer to a member function, so one loop can end the screen in each of the three
        // ways.
        void (AdScreen::*end)();
        std::vector<std::string> tail;
    };
    const std::vector<Case> cases = {
        {&AdScreen::Complete, {"rew:reward", "rew:hidden"}},
        {&AdScreen::CloseEarly, {"rew:hidden"}},
        {&AdScreen::FailDisplay, {"rew:displayfailed"}},
    };
    std::shared_ptr<AdScreen> screen;
    // With a listener for the screen, the ad ends when the screen is told to, not when its
    // duration runs out. The listener is attached once and serves every pass of the loop.
    sdk.adScreenRequested.Add([&](std::shared_ptr<AdScreen> s) { screen = std::move(s); });
    for (const Case& c : cases) {
        // Cleared so that the later check proves this show asked for a new screen, not that an old
        // one was still held.
        screen.reset();
        sdk.LoadRewardedAd("r");
        run(0.2f);
        seen.clear();
        sdk.ShowRewardedAd("r", "wheel");
        run(5.f);  // a drawn ad waits for its screen, however long
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->placement(), "wheel");
        // The countdown is the configured ad duration of 1 second and still reads 1 after 5
        // seconds of stepping.
        EXPECT_FLOAT_EQ(screen->countdownSeconds(), 1.f);
        EXPECT_EQ(seen, (std::vector<std::string>{"rew:displayed", "rew:revenue"}));
        ((*screen).*c.end)();
        screen->Complete();  // a second end is ignored
        EXPECT_TRUE(screen->finished());
        run(0.1f);
        // The ad was already displayed and paid before it was ended, so even FailDisplay comes
        // after those two words.
        std::vector<std::string> expected{"rew:displayed", "rew:revenue"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(sdk.currentScreen());
    }
}

TEST_F(AdMediationSdkTest, ClickReachesTheAdOnScreen) {
    std::shared_ptr<AdScreen> screen;
    sdk.adScreenRequested.Add([&](std::shared_ptr<AdScreen> s) { screen = std::move(s); });
    sdk.LoadInterstitial("i");
    run(0.2f);
    sdk.ShowInterstitial("i");
    run(0.1f);
    ASSERT_TRUE(screen);
    screen->Click();
    // Each action gets its own short run, so the click is delivered before the ad closes. The list
    // is not cleared in this test, so it starts with the load.
    run(0.1f);
    screen->Complete();
    run(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"int:loaded", "int:displayed", "int:revenue", "int:clicked", "int:hidden"}));
}

TEST_F(AdMediationSdkTest, ShowWhileAnotherAdIsOnScreenFailsTheSecond) {
    sdk.LoadInterstitial("i");
    sdk.LoadRewardedAd("r");
    run(0.2f);
    seen.clear();
    sdk.ShowInterstitial("i");
    sdk.ShowRewardedAd("r");
    run(1.5f);
    // The refusal arrives between the first ad's revenue and its close, so the second show is
    // neither queued nor allowed to interrupt. Unlike a failed display of an ad whose turn had
    // come, it leaves the loaded ad ready.
    EXPECT_EQ(seen, (std::vector<std::string>{"int:displayed", "int:revenue", "rew:displayfailed", "int:hidden"}));
    EXPECT_TRUE(sdk.IsRewardedAdReady("r"));  // the rewarded ad was not used up
}

TEST_F(AdMediationSdkTest, BannerLoadsOnCreateAndPaysOncePerLoadWhileVisible) {
    // Creating the banner starts its load with no LoadBanner call, and it loads while still
    // hidden.
    sdk.CreateBanner("b", BannerPosition::BottomCenter);
    sdk.SetBannerExtraParameter("b", "adaptive_banner", "false");
    sdk.SetBannerBackgroundColor("b", Color::white());
    run(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{"ban:loaded"}));  // hidden: no impression yet
    sdk.ShowBanner("b");
    run(0.1f);
    // Hiding and showing again without a new load must not pay a second time.
    sdk.HideBanner("b");
    sdk.ShowBanner("b");
    run(0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"ban:loaded", "ban:revenue"}));
    const auto* state = sdk.bannerState("b");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->visible);
    EXPECT_EQ(state->extraParameters.at("adaptive_banner"), "false");
    EXPECT_EQ(state->position, BannerPosition::BottomCenter);

    // Uses the scripted queue to fail the reload of an existing banner.
    sdk.QueueLoadResults(AdFormat::Banner, {false});
    sdk.LoadBanner("b");
    run(0.2f);
    EXPECT_EQ(seen.back(), "ban:failed");
    sdk.DestroyBanner("b");
    sdk.LoadBanner("b");  // destroyed: nothing loads
    run(0.2f);
    EXPECT_EQ(seen.back(), "ban:failed");
    // The state can still be looked up after the banner is destroyed, with created turned off.
    EXPECT_FALSE(sdk.bannerState("b")->created);
}

// Uses no fixture, because the defaults have to be set before the World is made and the SDK
// fetched.
TEST(AdMediationSdkConfigureTest, OptionTextsSetTheDefaults) {
    auto saved = AdMediationSdk::DefaultSettings();
    // An empty result means every option was accepted. The single revenue option sets both the
    // rewarded and the interstitial amount.
    EXPECT_EQ(AdMediationSdk::Configure("fill=0.3,latency=2,duration=4,outcome=close-early,revenue=0.5,network=Net,seed=9"), "");
    {
        // The World is created after Configure so that the SDK's settings start from the new
        // defaults.
        World w;
        auto& s = AdMediationSdk::Get().settings();
        EXPECT_DOUBLE_EQ(s.fillRate, 0.3);
        EXPECT_DOUBLE_EQ(s.loadLatency, 2);
        EXPECT_DOUBLE_EQ(s.adDuration, 4);
        EXPECT_EQ(s.outcome, AdOutcome::CloseEarly);
        EXPECT_DOUBLE_EQ(s.rewardedRevenue, 0.5);
        EXPECT_DOUBLE_EQ(s.interstitialRevenue, 0.5);
        EXPECT_EQ(s.networkName, "Net");
        EXPECT_EQ(s.seed, 9u);
    }
    // Refused for a fill above 1, an unknown outcome and an unknown option name. The saved
    // defaults are then put back, since they outlast this test.
    EXPECT_NE(AdMediationSdk::Configure("fill=1.5"), "");
    EXPECT_NE(AdMediationSdk::Configure("outcome=maybe"), "");
    EXPECT_NE(AdMediationSdk::Configure("colour=red"), "");
    AdMediationSdk::DefaultSettings() = saved;
}
