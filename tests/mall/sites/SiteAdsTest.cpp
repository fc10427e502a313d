// Sites opened by a rewarded advertisement instead of cash.
#include "tests/mall/sites/SiteFixture.h"

using namespace engine;
using namespace sites_test;

namespace {

// Adds a rewarded site on top of the common fixture, with its area, its two icons and a completion
// counter kept as members so that a test can look at them after the site is gone.
class SiteAdsTest : public SiteTest {
protected:
    // The map is taken by value, so a test can add switches of its own while the rewarded one is
    // forced on. It has to be complete before StartGame, which moves it into the remote config.
    // Area, icons and handler are attached before Initialize, so the site finds them when it
    // starts.
    ContructionSite* AdSite(std::map<std::string, std::string> remoteValues = {}) {
        remoteValues["UseRewardedAdsForConstruction"] = "true";
        StartGame(remoteValues);
        ContructionSite* site = MakeSite("Gate", 500);
        site->_openWithRewarded = true;
        GameObject* areaObject = world.CreateObject("Area", &site->transform());
        area = areaObject->AddComponent<TestArea>();
        site->_upgradeArea.reset(areaObject);
        adIcon = world.CreateObject("AdIcon", &site->transform());
        pendingIcon = world.CreateObject("Pending", &site->transform());
        site->_rewardedAdIcon.reset(adIcon);
        site->_pendingIcon.reset(pendingIcon);
        site->ConstructionCompleted.Add([this](MallConstructionSite&, GameObject*, bool) { ++completions; });
        site->Initialize("m");
        return site;
    }
    TestArea* area = nullptr;
    GameObject* adIcon = nullptr;
    GameObject* pendingIcon = nullptr;
    int completions = 0;
};

TEST_F(SiteAdsTest, AvailabilityShowsIconsAndArea) {
    ContructionSite* site = AdSite();
    EXPECT_TRUE(site->OpenWithRewarded());
    EXPECT_TRUE(adIcon->activeSelf());
    EXPECT_FALSE(pendingIcon->activeSelf());
    EXPECT_TRUE(area->areaEnabled);
    // Only the event's argument says the ad has gone; the double's rewardedAvailable flag still
    // reads true.
    ads->availability.Invoke(false);
    EXPECT_FALSE(adIcon->activeSelf());
    EXPECT_TRUE(pendingIcon->activeSelf());
    EXPECT_FALSE(area->areaEnabled);
}

TEST_F(SiteAdsTest, StandingOnItTakesNoCash) {
    ContructionSite* site = AdSite();
    // Twice the price of 500, so an untouched balance can't be put down to a lack of money.
    SetCash(1000);
    StandOn(*site);
    Run(1.f);
    EXPECT_FALSE(site->Paying());
    EXPECT_EQ(gm->Cash(), 1000);
}

TEST_F(SiteAdsTest, SuccessBuildsOnceHoweverOftenReported) {
    ContructionSite* site = AdSite();
    area->openedEvent.Invoke();
    area->openedEvent.Invoke();  // the area opened again before the first answer
    ASSERT_EQ(ads->rewarded.size(), 2u);
    EXPECT_EQ(ads->rewarded[0].first, "const_rewarded");
    // Through the pacing layer, whose guard and counts every rewarded request passes.
    EXPECT_EQ(adPacing->rewardedAsked, (std::vector<std::string>{"const_rewarded", "const_rewarded"}));
    // Three successes arrive for two requests, the first callback being fired twice. One
    // completion and one analytics event must come out of them.
    ads->rewarded[0].second(true);
    ads->rewarded[0].second(true);
    ads->rewarded[1].second(true);
    EXPECT_TRUE(site->Constructed());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(analytics->Count("Construct_Gate"), 1);
    // Built: the facade and the area no longer reach it.
    area->openedEvent.Invoke();
    EXPECT_EQ(ads->rewarded.size(), 2u);
}

TEST_F(SiteAdsTest, FailureLeavesItUnbuiltAndShakes) {
    ContructionSite* site = AdSite();
    area->openedEvent.Invoke();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    // The failure goes straight into the stored callback, so the shake and the unbuilt state can
    // be checked without running a frame.
    ads->rewarded[0].second(false);
    EXPECT_FALSE(site->Constructed());
    EXPECT_TRUE(site->Shaking());
    EXPECT_EQ(completions, 0);
}

TEST_F(SiteAdsTest, InterstitialInsteadGoesThroughThePacing) {
    // Both switches are on here, as AdSite always adds the rewarded one. The interstitial takes
    // precedence: the pacing double gets the request and the rewarded list stays empty.
    ContructionSite* site = AdSite({{"InterstitialForConstruction", "true"}});
    area->openedEvent.Invoke();
    EXPECT_EQ(adPacing->asked, std::vector<std::string>{"const_int forced"});
    EXPECT_TRUE(ads->rewarded.empty());
    EXPECT_FALSE(site->Constructed());
}

// A site opened by an interstitial moves the interstitial timer to the after-rewarded quiet period; a
// failed one builds nothing and moves nothing.
TEST_F(SiteAdsTest, AnInterstitialOpeningResetsTheTimerForTheQuietPeriod) {
    ContructionSite* site = AdSite({{"InterstitialForConstruction", "true"}});
    // Failure has to come first, since a built site no longer reacts to its area. The reset count
    // goes from 0 after the failure to 1 after the success.
    for (const bool success : {false, true}) {
        // Cleared so that the assertion below proves this opening made a new request, not that the
        // previous round's callback is still there.
        adPacing->interstitialAnswer = nullptr;
        area->openedEvent.Invoke();
        ASSERT_TRUE(adPacing->interstitialAnswer);
        adPacing->interstitialAnswer(success);
        EXPECT_EQ(site->Constructed(), success);
        EXPECT_EQ(adPacing->purchaseResets, success ? 1 : 0);
    }
}

TEST_F(SiteAdsTest, SiteDestroyedBeforeTheAnswer) {
    ContructionSite* site = AdSite();
    area->openedEvent.Invoke();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    Destroy(&site->gameObject());
    Run(0.1f);
    // The ads double still holds the callback after the site is destroyed. A late success and a
    // late availability change must both pass without touching the site or counting a completion.
    ads->rewarded[0].second(true);
    ads->availability.Invoke(true);
    EXPECT_EQ(completions, 0);
}

}  // namespace
