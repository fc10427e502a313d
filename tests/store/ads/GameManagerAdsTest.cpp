// The game manager's interstitial triggers and switch, its advertisement hooks and the reminders, with
// the pacing layer in place.
#include <gtest/gtest.h>

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Time.h"
#include "store/ads/AdsStoreFixture.h"

using namespace engine;
using namespace ads_store_test;

namespace {
class GameManagerAdsTest : public AdsStoreTest {
protected:
    // Marks the player as rated before anything starts, so the review flow cannot take the place
    // of an interstitial, then runs 0.1 s to let the manager start. The tests below have to count
    // that 0.1 s in their timings.
    GameManager* StartGame(std::map<std::string, std::string> remoteValues, bool withAds = true) {
        Rated();
        Start(std::move(remoteValues), withAds);
        GameManager* gm = MakeManager();
        Run(0.1f);
        return gm;
    }
};
}  // namespace

TEST_F(GameManagerAdsTest, CoverEndSwitchesInterstitialsOnAfterTheToggleDelay) {
    StartGame({{"InterstitialToggleDelay", "3"}});
    EXPECT_FALSE(MyAdManager::allowInterstitials());
    // With the 0.1 s from StartGame this reaches 2.9 s, just short of the 3 s delay; the next 0.2
    // s reaches 3.1 s and crosses it.
    Run(2.8f);
    EXPECT_FALSE(MyAdManager::allowInterstitials());
    Run(0.2f);
    EXPECT_TRUE(MyAdManager::allowInterstitials());
    EXPECT_TRUE(HasLine("[INTERSTITIAL] Toggled interstitials. 3 True"));
    EXPECT_TRUE(HasLine("[INTERSTITIAL] Allow set: True"));
}

TEST_F(GameManagerAdsTest, LaterSwitchReplacesAPendingOneAndTheTutorialHoldsBoth) {
    GameManager* gm = StartGame({});
    // The switch due in 10 s is replaced at once by one with no delay. Running 11 s goes past the
    // moment the first was due, so if it had survived the flag would be true.
    gm->ToggleInterstitials(10, true);
    gm->ToggleInterstitials(0, false);
    Run(11.f);
    EXPECT_FALSE(MyAdManager::allowInterstitials());

    // Changed after the start, so the value has to be read when the switch is asked for.
    remote->values["ShowTutorial"] = "true";
    for (bool on : {true, false}) {
        // The flag is first put to the opposite of what is asked for, so finding it unchanged
        // shows that the tutorial held the switch in both directions.
        MyAdManager::setAllowInterstitials(!on);
        gm->ToggleInterstitials(0, on);
        EXPECT_EQ(MyAdManager::allowInterstitials(), !on) << "no worker hired yet";
    }
    gm->WorkerHired = true;
    gm->ToggleInterstitials(0, true);
    EXPECT_TRUE(MyAdManager::allowInterstitials());
}

struct PeriodCase {
    const char* period;
    // Bounds and not an exact count, because a period of 0 or less depends on how many frames are
    // run. For 2 s they meet: the run ends at about 5.1 s, which leaves room for shows up to two
    // periods but not for a third, which would need at least 6 s.
    int minShown, maxShown;
};
class PeriodicTriggerTest : public GameManagerAdsTest, public ::testing::WithParamInterface<PeriodCase> {};

// Interstitials on at 0.5 s, 5 s run, the fallback service closing each one at once: a 2 s period shows
// twice; a period of 0 or less shows on every frame at most, never twice in one (nor for ever in one).
INSTANTIATE_TEST_SUITE_P(Periods, PeriodicTriggerTest,
                         ::testing::Values(PeriodCase{"2", 2, 2}, PeriodCase{"0", 2, 310}, PeriodCase{"-3", 2, 310}));

TEST_P(PeriodicTriggerTest, AsksEachPeriodAndAtMostOncePerFrame) {
    const PeriodCase c = GetParam();
    // The fallback service is used because it closes by itself. With the test double the first ad
    // would stay on screen and hold back the ones after it.
    StartGame(OpenPacing({{"UsePeriodicInterstitialTrigger", "true"},
                          {"InterstitialTriggerPeriodic", c.period},
                          {"InterstitialToggleDelay", "0.5"}}),
              false);
    std::map<int, int> perFrame;
    // Counts closes by frame number. It is added before the switch at 0.5 s, so no show is missed,
    // and a trigger that fired twice in one frame would leave a 2 in the map.
    pelk::PelkCore::AdManager()->InterstitialClosed().Add([&](bool) { ++perFrame[Time::frameCount()]; });
    Run(5.f);
    const int shown = MyAdManager::interstitialsShown();
    EXPECT_GE(shown, c.minShown);
    EXPECT_LE(shown, c.maxShown);
    for (auto& [frame, n] : perFrame) EXPECT_LE(n, 1) << "frame " << frame;
}

TEST_F(GameManagerAdsTest, StoppedPeriodicTriggerKeepsItsTimer) {
    GameManager* gm = StartGame(OpenPacing({{"UsePeriodicInterstitialTrigger", "true"},
                                            {"InterstitialTriggerPeriodic", "4"},
                                            {"InterstitialToggleDelay", "0"}}));
    // About 3.1 s of the 4 s period are used when the trigger stops. The 5 s spent stopped must
    // not count: after the restart 0.9 s only brings the timer to about 4.0 s, and the next 0.2 s
    // takes it over.
    Run(3.f);
    gm->TogglePeriodicInterstitialTrigger(false, false);
    Run(5.f);
    EXPECT_TRUE(ads->interstitialPlacements.empty());
    gm->TogglePeriodicInterstitialTrigger(true, false);
    Run(0.9f);
    EXPECT_TRUE(ads->interstitialPlacements.empty());
    Run(0.2f);
    EXPECT_EQ(ads->interstitialPlacements, std::vector<std::string>{"Periodic"});
    // Switched off remotely, nothing starts.
    ads->EndInterstitial(true);
    // The ad was ended first, so an ad still on screen cannot be why nothing follows. The 6 s run
    // is longer than the 4 s period, so a trigger that did start would have asked again.
    gm->TogglePeriodicInterstitialTrigger(false, false);
    remote->values["UsePeriodicInterstitialTrigger"] = "false";
    gm->TogglePeriodicInterstitialTrigger(true, true);
    Run(6.f);
    EXPECT_EQ(ads->interstitialPlacements.size(), 1u);
}

TEST_F(GameManagerAdsTest, AdHooksFreezeTheGameAndReplaceTheIdleTrigger) {
    GameManager* gm = StartGame(OpenPacing({{"IdleInterstitialTrigger", "2"}, {"InterstitialToggleDelay", "0"}}));
    // Together with the 0.1 s of StartGame this is 2.2 s without activity, past the 2 s idle
    // limit.
    Run(2.1f);
    ASSERT_EQ(ads->interstitialPlacements, std::vector<std::string>{"IdleTrigger"});
    // The test ads service does not raise this event when it shows an ad, so the test does, and
    // the manager's hook freezes the game.
    ads->interstitialOpened.Invoke();
    EXPECT_TRUE(gm->frozen());
    EXPECT_EQ(Time::timeScale(), 0.f);
    Run(5.f);  // the idle trigger is stopped while the ad shows
    ads->EndInterstitial(true);
    EXPECT_FALSE(gm->frozen());
    EXPECT_EQ(ads->interstitialPlacements.size(), 1u);
    // The idle time starts from zero at the close: 1.5 s is below the limit of 2 s, and 0.7 s more
    // makes 2.2 s. Had the 5 s behind the ad counted, the second request would have come at once.
    Run(1.5f);
    EXPECT_EQ(ads->interstitialPlacements.size(), 1u) << "a fresh idle period after the ad";
    Run(0.7f);
    EXPECT_EQ(ads->interstitialPlacements.size(), 2u);
}

TEST_F(GameManagerAdsTest, RemindersAreScheduledAgainAtEveryStart) {
    // Only the third day's text is set remotely, so the first day shows the built-in text and the
    // third the remote one.
    StartGame({{"DayThreeNotificationBody", "Come back"}});
    const auto& scheduled = LocalNotifications::Instance().scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    // Delivery times are compared in local seconds, one day being 86400 and three days 259200,
    // with 1 s allowed for time passing between the scheduling and this reading.
    const double now = static_cast<double>(DateTime::Now().ToLocalUnixSeconds());
    EXPECT_EQ(scheduled[0].data, "Day1");
    EXPECT_EQ(scheduled[0].text, "Hey! Your customers are waiting for you!");
    EXPECT_NEAR(scheduled[0].deliveryTime, now + 24 * 3600, 1);
    EXPECT_EQ(scheduled[1].data, "Day3");
    EXPECT_EQ(scheduled[1].text, "Come back");
    EXPECT_EQ(scheduled[1].title, "Gorvenna");
    EXPECT_NEAR(scheduled[1].deliveryTime, now + 72 * 3600, 1);
    EXPECT_EQ(LinesStartingWith("[NOTIFICATIONS] Notification Scheduled for: ").size(), 2u);
}

TEST_F(GameManagerAdsTest, OpeningFromAReminderActsOnceOverLaterResumes) {
    // Set before the start, so the manager finds it on its first check and not at a resume.
    LocalNotifications::Instance().SetOpenedFromNotification("Day3");
    GameManager* gm = StartGame({});
    EXPECT_EQ(CountLines("[NOTIFICATIONS] App opened through notifications. Data: Day3"), 1);
    EXPECT_EQ(analytics->Count("NotificationAccept_Day3"), 1);
    // Two resumes without a new reminder: each logs a regular opening, which makes 2 lines, while
    // the accept event stays at the 1 sent at the start.
    for (int i = 0; i < 2; ++i) {
        gm->OnApplicationPause(true);
        gm->OnApplicationPause(false);
    }
    EXPECT_EQ(analytics->Count("NotificationAccept_Day3"), 1);
    EXPECT_EQ(CountLines("[NOTIFICATIONS] App opened regularly. No previous notifications"), 2);
    // A new opening from a reminder is reported at its resume.
    LocalNotifications::Instance().SetOpenedFromNotification("Day1");
    gm->OnApplicationPause(true);
    gm->OnApplicationPause(false);
    EXPECT_EQ(analytics->Count("NotificationAccept_Day1"), 1);
}

// A resume counts the last interstitial as shown half an interval ago, quietly: the elapsed-time lines
// belong to the resets by seconds.
TEST_F(GameManagerAdsTest, AResumeLeavesHalfAnIntervalWithoutLoggingTheTimes) {
    // No interval is set here, so the 60 s expected below is half of the default interval of 120
    // s.
    GameManager* gm = StartGame({});
    gm->OnApplicationPause(true);
    gm->OnApplicationPause(false);
    EXPECT_NEAR(MyAdManager::TimeSinceLastInterstitial(), 60.f, 0.01f);
    EXPECT_TRUE(LinesStartingWith("[ADRULE] Time Since Last").empty());
}
