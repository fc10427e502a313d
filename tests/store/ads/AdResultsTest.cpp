// Every request hears its result exactly once, whichever ads service answers and however.
#include <gtest/gtest.h>

#include "core/gamemanager/AdRequests.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "platform/runtime/PlayerPrefs.h"
#include "services/ads/AdsTestFixture.h"
#include "store/ads/AdsStoreFixture.h"

using namespace engine;
using namespace ads_store_test;

namespace {
struct Heard {
    std::vector<bool> results;
    std::function<void(bool)> Callback() {
        return [this](bool ok) { results.push_back(ok); };
    }
};
}  // namespace

TEST_F(AdsStoreTest, FallbackServiceAnswersEachRequestOnce) {
    Start(OpenPacing(), false);  // no ads module: the fallback answers at once
    Heard interstitial, rewarded;
    EXPECT_TRUE(MyAdManager::showInterstitial(false, true, "const_int", interstitial.Callback()));
    EXPECT_EQ(interstitial.results, std::vector<bool>{true});
    MyAdManager::showRewarded("rush_rewarded", rewarded.Callback());
    EXPECT_EQ(rewarded.results, std::vector<bool>{true});
    EXPECT_FALSE(MyAdManager::rewardedInFlight());
    EXPECT_NEAR(MyAdManager::TimeSinceLastRewarded(), 0.f, 0.01f);
    EXPECT_NEAR(MyAdManager::TimeSinceLastInterstitial(), 0.f, 0.01f);
}

TEST_F(AdsStoreTest, RewardedWhileOneIsOnScreenIsRefusedAndTheWatchedOnePaysItsCaller) {
    Start();
    Heard first, second, third;
    MyAdManager::showRewarded("const_rewarded", first.Callback());
    MyAdManager::showRewarded("vip_rewarded", second.Callback());
    EXPECT_EQ(second.results, std::vector<bool>{false});
    EXPECT_EQ(ads->rewardedPlacements, std::vector<std::string>{"const_rewarded"});
    ads->EndRewarded(true);
    EXPECT_EQ(first.results, std::vector<bool>{true});
    EXPECT_EQ(second.results, std::vector<bool>{false});
    // The slot is free again.
    MyAdManager::showRewarded("vip_rewarded", third.Callback());
    ads->EndRewarded(false);
    EXPECT_EQ(third.results, std::vector<bool>{false});
    EXPECT_EQ(MyAdManager::rewardedShown(), 2);
}

TEST_F(AdsStoreTest, RewardedPathsByServiceState) {
    struct Case {
        const char* name;
        bool noAds, intOnNoAds, rewardedReady, interstitialReady;
        const char* shownAs;  // "rewarded", "interstitial" or "" (none)
        bool answer;
    };
    const Case cases[] = {
        {"video ready", false, false, true, true, "rewarded", true},
        {"no video: interstitial stands in", false, false, false, true, "interstitial", true},
        {"nothing ready", false, false, false, false, "", false},
        {"no-ads mode keeps rewarded videos", true, false, true, false, "rewarded", true},
        // No interstitial is ever available in no-ads mode; the service closes one at once there.
        {"no-ads mode with interstitials for rewarded", true, true, true, false, "interstitial", true},
    };
    Start();
    for (const Case& c : cases) {
        ads->noAds = c.noAds;
        remote->values["InterstitialsOnNoAds"] = c.intOnNoAds ? "true" : "false";
        ads->rewardedReady = c.rewardedReady;
        ads->interstitialReady = c.interstitialReady;
        ads->rewardedPlacements.clear();
        ads->interstitialPlacements.clear();
        Heard h;
        MyAdManager::showRewarded("wheel_of_fortune_rewarded", h.Callback());
        const std::string shown(c.shownAs);
        if (shown == "rewarded") ads->EndRewarded(true);
        if (shown == "interstitial" && !c.noAds) ads->EndInterstitial(false);  // a false close still pays
        EXPECT_EQ(h.results, std::vector<bool>{c.answer}) << c.name;
        EXPECT_EQ(ads->rewardedPlacements.size(), shown == "rewarded" ? 1u : 0u) << c.name;
        EXPECT_EQ(ads->interstitialPlacements, shown == "interstitial" ? std::vector<std::string>{"rewarded"}
                                                                       : std::vector<std::string>{})
            << c.name;
        EXPECT_FALSE(MyAdManager::rewardedInFlight()) << c.name;
    }
}

TEST_F(AdsStoreTest, FallbackInterstitialStampsBothTimesAndLaterClosesPayNobody) {
    Start();
    ads->rewardedReady = false;
    Heard h, paced;
    clock->Advance(TimeSpan::FromSeconds(50));
    // The caller hears first; the close counts as the last rewarded ad only after that.
    bool stampedBeforeAnswer = true;
    MyAdManager::showRewarded("upgrade_rewarded", [&](bool ok) {
        stampedBeforeAnswer = HasLine("[ADRULE] REWARDED Time SET(Interstitial)") || MyAdManager::TimeSinceLastRewarded() < 1.f;
        h.results.push_back(ok);
    });
    ads->EndInterstitial(false);
    EXPECT_EQ(h.results, std::vector<bool>{true});
    EXPECT_FALSE(stampedBeforeAnswer);
    EXPECT_NEAR(MyAdManager::TimeSinceLastInterstitial(), 0.f, 0.01f);
    EXPECT_NEAR(MyAdManager::TimeSinceLastRewarded(), 0.f, 0.01f);
    EXPECT_TRUE(HasLine("[ADRULE] REWARDED Time SET(Interstitial)"));
    // The fallback's handler went with its close.
    MyAdManager::showInterstitial(false, true, "upgrade_interstitial", paced.Callback());
    ads->EndInterstitial(true);
    EXPECT_EQ(h.results, std::vector<bool>{true});
    EXPECT_EQ(paced.results, std::vector<bool>{true});
}

TEST_F(AdsStoreTest, ASecondInterstitialRequestReleasesTheFirstWithFalse) {
    Start();
    Heard first, second;
    MyAdManager::showInterstitial(false, true, "const_int", first.Callback());
    ads->interstitialReady = true;  // a service that would show a second one over the first
    MyAdManager::showInterstitial(false, true, "upgrade_interstitial", second.Callback());
    EXPECT_EQ(first.results, std::vector<bool>{false});
    ads->EndInterstitial(true);
    ads->EndInterstitial(true);
    EXPECT_EQ(first.results, std::vector<bool>{false});
    EXPECT_EQ(second.results, std::vector<bool>{true});
}

TEST_F(AdsStoreTest, RestartAnswersWhatTheOldServiceLeftPending) {
    Start();
    Heard rewarded;
    MyAdManager::showRewarded("rush_rewarded", rewarded.Callback());
    MyAdManager::Initialize();  // a new start while the old request waits
    EXPECT_EQ(rewarded.results, std::vector<bool>{false});
    EXPECT_FALSE(MyAdManager::rewardedInFlight());
    ads->EndRewarded(true);  // the old show ending late pays nobody twice
    EXPECT_EQ(rewarded.results, std::vector<bool>{false});
    // The permanent handlers are on once, not twice.
    ads->EndInterstitial(true);
    EXPECT_EQ(CountLines("[ADRULE] INTERSTITIAL Time SET"), 1);
}

// A video pays through its own callback when the service reports it hidden: the reward report before
// that only stamps the time and marks the ad as on screen, so the answer timeout leaves it alone.
TEST_F(AdsStoreTest, AVideoAnswersWhenItIsHiddenNotAtItsRewardReport) {
    Start();
    Heard h;
    MyAdManager::showRewarded("rush_rewarded", h.Callback());
    ads->rewardedRewarded.Invoke("rush_rewarded");
    EXPECT_TRUE(h.results.empty());
    EXPECT_NEAR(MyAdManager::TimeSinceLastRewarded(), 0.f, 0.01f);
    EXPECT_TRUE(MyAdManager::rewardedOnScreen());
    Run(MyAdManager::RewardedAnswerTimeout + 5.f);
    EXPECT_TRUE(h.results.empty()) << "released while the rewarded video played on";
    ads->rewardedClosed.Invoke(true);
    EXPECT_TRUE(h.results.empty()) << "the closed event is not the caller's answer";
    ASSERT_TRUE(ads->rewardedCallback);
    std::exchange(ads->rewardedCallback, nullptr)(true);
    EXPECT_EQ(h.results, std::vector<bool>{true});
    EXPECT_FALSE(MyAdManager::rewardedInFlight());
}

// A caller that asks again from its answer (a prompt opening the next one) gets its own ad and its own
// single answer, whichever way the first was shown; the first's late reports pay nobody.
TEST_F(AdsStoreTest, AnAnswerThatAsksAgainGetsItsOwnAdAndAnswer) {
    struct Case {
        const char* name;
        bool video;
    };
    Start();
    for (const Case& c : {Case{"video", true}, Case{"interstitial in its place", false}}) {
        SCOPED_TRACE(c.name);
        ads->rewardedReady = c.video;
        ads->rewardedPlacements.clear();
        ads->interstitialPlacements.clear();
        Heard first, second;
        MyAdManager::showRewarded("money_bag_rewarded", [&](bool ok) {
            first.results.push_back(ok);
            MyAdManager::showRewarded("welcome_back_rewarded", second.Callback());
        });
        if (c.video) ads->EndRewarded(true);
        else ads->EndInterstitial(true);
        EXPECT_EQ(first.results, std::vector<bool>{true});
        EXPECT_TRUE(second.results.empty()) << "answered before its own ad ended";
        ASSERT_TRUE(MyAdManager::rewardedInFlight());
        EXPECT_EQ(ads->rewardedPlacements.size() + ads->interstitialPlacements.size(), 2u);
        if (c.video) ads->EndRewarded(false);
        else ads->EndInterstitial(false);
        EXPECT_EQ(first.results, std::vector<bool>{true});
        EXPECT_EQ(second.results, std::vector<bool>{!c.video}) << "a fallback pays whatever its close says";
        EXPECT_FALSE(MyAdManager::rewardedInFlight());
    }
}

// Over the mediation stand-in, through the real ads module.
class StandInResultsTest : public ads_test::AdsTest {
protected:
    StandInResultsTest() { MyAdManager::Reset(); }
    ~StandInResultsTest() override { MyAdManager::Reset(); }
};

TEST_F(StandInResultsTest, EachOutcomeAnswersOnce) {
    struct Case {
        AdOutcome outcome;
        bool rewarded;
        bool interstitial;
    };
    const Case cases[] = {{AdOutcome::Complete, true, true},
                          {AdOutcome::CloseEarly, false, true},
                          {AdOutcome::DisplayFail, false, false}};
    LaunchReady();
    MyAdManager::Initialize();
    for (const Case& c : cases) {
        Heard rewarded, interstitial;
        Sdk().QueueShowOutcomes(AdFormat::Rewarded, {c.outcome});
        MyAdManager::showRewarded("shop", rewarded.Callback());
        Run(1.5f);
        EXPECT_EQ(rewarded.results, std::vector<bool>{c.rewarded}) << static_cast<int>(c.outcome);
        EXPECT_FALSE(MyAdManager::rewardedInFlight());
        Sdk().QueueShowOutcomes(AdFormat::Interstitial, {c.outcome});
        ASSERT_TRUE(MyAdManager::showInterstitial(false, true, "const_int", interstitial.Callback()));
        Run(1.5f);
        EXPECT_EQ(interstitial.results, std::vector<bool>{c.interstitial}) << static_cast<int>(c.outcome);
    }
}

// A provider that never answers a rewarded ad must not refuse every later one for the session.
TEST_F(AdsStoreTest, ARewardedRequestLeftUnansweredIsReleasedWithFalseAfterAMinute) {
    Start();
    Heard first, second;
    MyAdManager::showRewarded("const_rewarded", first.Callback());
    Run(MyAdManager::RewardedAnswerTimeout - 1.f);
    EXPECT_TRUE(first.results.empty());
    EXPECT_TRUE(MyAdManager::rewardedInFlight());
    Run(2.f);
    MyAdManager::showRewarded("vip_rewarded", second.Callback());
    EXPECT_EQ(first.results, std::vector<bool>{false});
    EXPECT_EQ(ads->rewardedPlacements, (std::vector<std::string>{"const_rewarded", "vip_rewarded"}));
    ads->EndRewarded(true);
    EXPECT_EQ(second.results, std::vector<bool>{true});
    EXPECT_EQ(first.results, std::vector<bool>{false}) << "the late answer pays nobody twice";
}

// A watched ad longer than the answer timeout still pays: only a request whose ad never went on screen
// is released, whichever way the ad is shown.
TEST_F(AdsStoreTest, AnAdOnScreenOutlastsTheTimeoutAndPaysOnceWhenItEnds) {
    struct Case {
        const char* name;
        bool video;  // a rewarded video; otherwise the interstitial standing in for one
        bool earned;
    };
    const Case cases[] = {{"video watched", true, true}, {"video closed early", true, false},
                          {"interstitial in its place", false, true}};
    Start();
    for (const Case& c : cases) {
        ads->rewardedReady = c.video;
        Heard h;
        MyAdManager::showRewarded("wheel_of_fortune_rewarded", h.Callback());
        Run(1.f);
        if (c.video) ads->rewardedOpened.Invoke();
        else ads->interstitialOpened.Invoke();
        EXPECT_TRUE(MyAdManager::rewardedOnScreen()) << c.name;
        Run(MyAdManager::RewardedAnswerTimeout + 10.f);  // a 70 s ad
        EXPECT_TRUE(h.results.empty()) << c.name;
        EXPECT_TRUE(MyAdManager::rewardedInFlight()) << c.name;
        EXPECT_FALSE(log.containsSubstring("No answer from the ad service")) << c.name;
        if (c.video) ads->EndRewarded(c.earned);
        else ads->EndInterstitial(true);
        EXPECT_EQ(h.results, std::vector<bool>{c.earned}) << c.name;
        EXPECT_FALSE(MyAdManager::rewardedOnScreen()) << c.name;
    }
}

// The ad the service reports on screen is the one being waited for: an interstitial opening beside a
// rewarded video does not keep the video's request, and seconds in the background do not count.
TEST_F(AdsStoreTest, TheTimeoutCountsFromTheRequestWhileTheAdHasNotOpenedInFront) {
    Start();
    Heard h;
    MyAdManager::showRewarded("rush_rewarded", h.Callback());
    ads->interstitialOpened.Invoke();
    EXPECT_FALSE(MyAdManager::rewardedOnScreen());
    Run(10.f);
    world.SendApplicationPause(true);
    Run(120.f);
    world.SendApplicationPause(false);
    Run(MyAdManager::RewardedAnswerTimeout - 12.f);
    EXPECT_TRUE(h.results.empty()) << "the minute is counted in front only";
    Run(3.f);
    EXPECT_EQ(h.results, std::vector<bool>{false});
    EXPECT_TRUE(log.containsSubstring("No answer from the ad service in 60 s"));
    ads->EndRewarded(true);  // the service answering after all pays nobody twice
    EXPECT_EQ(h.results, std::vector<bool>{false});
}

// Without the pacing layer an unforced interstitial is not shown, and its caller hears so.
TEST_F(AdsStoreTest, AnUnforcedInterstitialWithoutPacingAnswersFalse) {
    Start();
    GameManagerLinks::SetAdPacing(nullptr, nullptr);
    Heard heard;
    ad_requests::ShowInterstitial(false, "const_int", heard.Callback());
    EXPECT_EQ(heard.results, std::vector<bool>{false});
}
