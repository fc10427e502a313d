// When a paced interstitial may show, and the review prompt that stands in for it until the player
// has rated.
#include <gtest/gtest.h>

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/TimeSpan.h"
#include "store/ads/AdsStoreFixture.h"

using namespace engine;
using namespace ads_store_test;

namespace {
// Three different limits, so a reading that was compared with the wrong one would give a wrong
// result in the table below.
const std::map<std::string, std::string> kLimits{
    {"NoInterstitialPeriodAtStart", "10"}, {"InterstitialInterval", "30"}, {"NoInterstitialPeriodAfterRewarded", "20"}};

class PacingTest : public AdsStoreTest {
protected:
    // Game clock at `gameSeconds` (steps of 0.5 s add up exactly); the last shows as old as told.
    bool AskAt(float gameSeconds, float sinceInterstitial, float sinceRewarded, bool allow = true, bool forced = false) {
        while (Time::time() < gameSeconds) world.Step(0.5f);
        // The order sets the two ages apart. The reward is stamped now and the device clock then
        // moves on, which makes it sinceRewarded old; the interstitial timer is set after that, so
        // the advance does not add to it. For 30.5 and 20.5 the request sees exactly those two
        // ages. The device clock is separate from the game clock, which has already been stepped.
        MyAdManager::OnRewardedRewarded("x");
        clock->Advance(TimeSpan::FromSeconds(sinceRewarded));
        MyAdManager::ResetInterstitialTimer(sinceInterstitial);
        MyAdManager::setAllowInterstitials(allow);
        heard.clear();
        const bool shown =
            MyAdManager::showInterstitial(false, forced, "Periodic", [this](bool ok) { heard.push_back(ok); });
        // Closing the ad is what brings the true answer, since the test service drops the callback
        // it is given, and it makes an ad ready for the next request.
        if (shown) ads->EndInterstitial(true);
        return shown;
    }
    std::vector<bool> heard;
};
}  // namespace

TEST_F(PacingTest, EachRuleSkipsAtItsLimitAndPassesJustAbove) {
    struct Case {
        const char* name;
        float game, sinceInterstitial, sinceRewarded;
        bool allow;
        bool shown;
    };
    // The row at 10 s must come first, because the game clock only moves forward. Each skipping
    // row differs from the passing one in a single reading, so only that rule can be the cause. An
    // age of -5 puts the last show 5 s in the future, which counts as too recent.
    const Case cases[] = {
        {"game clock at the start period", 10.f, 30.5f, 20.5f, true, false},
        {"every reading above its limit", 10.5f, 30.5f, 20.5f, true, true},
        {"switched off", 10.5f, 30.5f, 20.5f, false, false},
        {"interstitial exactly one interval ago", 10.5f, 30.f, 20.5f, true, false},
        {"rewarded exactly at its period", 10.5f, 30.5f, 20.f, true, false},
        {"device clock set back past the stamps", 10.5f, -5.f, 20.5f, true, false},
    };
    Start(kLimits);
    Rated();
    for (const Case& c : cases) {
        EXPECT_EQ(AskAt(c.game, c.sinceInterstitial, c.sinceRewarded, c.allow), c.shown) << c.name;
        // A skip answers false before the request returns; a shown one answers once, on its close.
        EXPECT_EQ(heard, std::vector<bool>{c.shown}) << c.name;
    }
    // Totals over all six rows: only the one passing row may have reached the ads service.
    EXPECT_EQ(MyAdManager::interstitialsShown(), 1);
    EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{"Periodic"});
}

TEST_F(PacingTest, ForcedRequestIgnoresEveryRuleAndTheReviewButNeedsAnAd) {
    Start(kLimits);
    // Every rule is against this request: the clock is at 0, both ages are 0, interstitials are
    // off and the player has not rated.
    EXPECT_TRUE(AskAt(0, 0, 0, false, true));
    EXPECT_EQ(heard, std::vector<bool>{true});
    // Being forced does not help without a loaded ad, and the caller is still answered, with
    // false.
    ads->interstitialReady = false;
    EXPECT_FALSE(AskAt(0, 0, 0, false, true));
    EXPECT_EQ(heard, std::vector<bool>{false});
    // Time for a review flow to appear if one had been started; the list of calls has to stay
    // empty.
    Run(3.f);
    EXPECT_TRUE(ReviewService::Instance().calls().empty());
}

TEST_F(PacingTest, UnratedPlayerGetsOneReviewFlowInPlaceOfPacedInterstitials) {
    Start(OpenPacing({{"InterstitialInterval", "30"}}));
    // One second over the 30 s interval, so pacing lets the request through and the missing rating
    // is what turns it into a review.
    MyAdManager::ResetInterstitialTimer(31.f);
    // A slow review service keeps the flow open across later requests, so they test that no second
    // flow is started.
    ReviewService::Instance().SetLatencyFrames(30);
    // The periodic trigger retries every second while the flow is under way.
    for (int i = 0; i < 5; ++i) {
        heard.clear();
        EXPECT_FALSE(MyAdManager::showInterstitial(false, false, "Periodic", [this](bool ok) { heard.push_back(ok); }));
        EXPECT_EQ(heard, std::vector<bool>{false});
        Run(1.f);
    }
    Run(2.f);
    int requests = 0, launches = 0;
    for (auto& call : ReviewService::Instance().calls()) {
        // A comparison adds 1 when it is true, so these count the calls of each kind.
        requests += call.kind == ReviewService::CallKind::Request;
        launches += call.kind == ReviewService::CallKind::Launch;
    }
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(RateUs::flowsStarted(), 1);
    EXPECT_TRUE(RateUs::UserRated());
    EXPECT_TRUE(HasLine("[REVIEW] Initiating play review"));
    EXPECT_TRUE(HasLine("[REVIEW] Review submitted: NoError"));
    EXPECT_TRUE(ads->interstitialPlacements.empty());
    // The completed flow counts as half an interstitial interval (15 s, plus what ran since, under 7 s).
    EXPECT_GE(MyAdManager::TimeSinceLastInterstitial(), 15.f);
    EXPECT_LT(MyAdManager::TimeSinceLastInterstitial(), 22.f);
    // What is left until the interval is over. If the reading is 18 s the wait is 12 s, and the
    // extra 0.1 s takes it to 30.1 s, because exactly 30 would still be skipped. The player has
    // rated by now, so an advertisement shows and not a second review.
    const float wait = 30.f - MyAdManager::TimeSinceLastInterstitial();
    EXPECT_FALSE(MyAdManager::showInterstitial(false, false, "Periodic", nullptr));
    Run(wait + 0.1f);
    EXPECT_TRUE(MyAdManager::showInterstitial(false, false, "Periodic", nullptr));
}

TEST_F(PacingTest, ReviewErrorsLeaveTheKeyUnsetAndTheNextPassingRequestTriesAgain) {
    struct Case {
        const char* options;
        const char* line;
    };
    // One failure at each step of the flow: when the review is requested and when it is launched.
    for (Case c : {Case{"request=error", "[REVIEW] Review Error: InternalError"},
                   Case{"launch=error,latency-frames=2", "[REVIEW] Review Error: InternalError"}}) {
        ReviewService::Instance().Reset();
        ASSERT_EQ(ReviewService::Configure(c.options), "");
        // The services are built on the first round only and kept for the second, so the flow
        // count is set back by hand for each round.
        if (!ads) Start(OpenPacing());
        RateUs::ResetFlowCount();
        MyAdManager::showInterstitial(false, false, "Periodic", nullptr);
        Run(2.f);
        EXPECT_TRUE(HasLine(c.line)) << c.options;
        EXPECT_FALSE(RateUs::UserRated()) << c.options;
        // The failed flow left the key unset and the pacing limits are open, so this request
        // starts a second flow, giving the count of 2.
        MyAdManager::showInterstitial(false, false, "Periodic", nullptr);
        Run(2.f);
        EXPECT_EQ(RateUs::flowsStarted(), 2) << c.options;
    }
    // Configure returns an empty text on success and a message otherwise: an unknown outcome and a
    // latency of no frames are both refused.
    EXPECT_NE(ReviewService::Configure("request=maybe"), "");
    EXPECT_NE(ReviewService::Configure("latency-frames=0"), "");
}

TEST_F(PacingTest, ReviewFlowWithoutItsSceneObjectStartsNothing) {
    Start(OpenPacing());
    Destroy(&rateUs->gameObject());
    // The step lets the destruction take effect before the request is made.
    world.Step(0.02f);
    EXPECT_FALSE(MyAdManager::showInterstitial(false, false, "Periodic", nullptr));
    Run(2.f);
    EXPECT_TRUE(ReviewService::Instance().calls().empty());
}

TEST_F(PacingTest, LoggedRequestPrintsItsReadings) {
    Start(kLimits);
    Rated();
    // Shows and closes an interstitial without logging. The request after it comes straight after
    // a show, so the 30 s interval skips it and the skip line is printed along with the readings.
    AskAt(10.5f, 30.5f, 20.5f);
    MyAdManager::showInterstitial(true, false, "AfterServe", nullptr);
    for (const char* line : {"[ADRULE] Placement: AfterServe", "[ADRULE] Forced: False", "[ADRULE] Allow Interstitials: True",
                             "[ADRULE] Skipping interstitial.", "[ADRULE] VIP Day: False"})
        EXPECT_TRUE(HasLine(line)) << line;
    // Exactly one line, so the earlier request, made with its first argument false, printed
    // nothing.
    EXPECT_EQ(LinesStartingWith("[ADRULE] Time Since Interstitial: ").size(), 1u);
}

// After an advertisement bought something the next interstitial waits the after-rewarded quiet period
// (interval 30, quiet period 20: the last counts as shown 10 s ago), not half an interval.
TEST_F(PacingTest, AnAdPurchaseLeavesTheQuietPeriodBeforeTheNextInterstitial) {
    Start(kLimits);
    GameObject* g = world.CreateObject("AdPacing");
    auto* link = g->AddComponent<AdPacingLink>();
    // 30 s less the quiet period of 20 s leaves 10 s already passed, so the next interstitial is
    // 20 s away. The plain reset below gives 30 / 2 = 15 s.
    link->ResetInterstitialTimerAfterAdPurchase();
    EXPECT_NEAR(MyAdManager::TimeSinceLastInterstitial(), 10.f, 0.01f);
    // The reset by seconds tells both elapsed times; the half-interval one (every resume) says nothing.
    EXPECT_EQ(LinesStartingWith("[ADRULE] Time Since Last Interstitial: ").size(), 1u);
    EXPECT_EQ(LinesStartingWith("[ADRULE] Time Since Last Rewarded: ").size(), 1u);
    link->ResetInterstitialTimer();
    EXPECT_NEAR(MyAdManager::TimeSinceLastInterstitial(), 15.f, 0.01f);
    EXPECT_EQ(LinesStartingWith("[ADRULE] Time Since Last Interstitial: ").size(), 1u);
    EXPECT_EQ(LinesStartingWith("[ADRULE] Time Since Last Rewarded: ").size(), 1u);
}
