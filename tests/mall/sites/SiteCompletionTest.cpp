// A paid-off site gives way to its building, with its reveal and the after-construction interstitial.
#include "mall/sites/ConstructionInterstitial.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "tests/mall/sites/SiteFixture.h"

using namespace engine;
using namespace sites_test;

namespace {

// Counts the two stages of a site's end: the handover to the building, then the end of its reveal.
// The handlers capture this, so the object must stay where it is for as long as the site can still
// fire.
struct Completion {
    int completed = 0, animated = 0;
    bool inPlay = false;
    Ref<GameObject> building;
    void Follow(ContructionSite& site) {
        site.ConstructionCompleted.Add([this](MallConstructionSite&, GameObject* b, bool play) {
            ++completed;
            inPlay = play;
            building.reset(b);
        });
        site.ConstructionAnimationCompleted.Add([this](ContructionSite&, GameObject*) { ++animated; });
    }
};

// A cheap site the player pays off within a few frames.
ContructionSite* PaidOffSite(ContructionSite* site) {
    // A hundred times the fixture's speed of 10, so that a price of 30 is paid within the 0.2 s
    // the tests run. Fields a test sets on the returned site are set after Initialize and so must
    // be ones the site reads later.
    site->_consumeSpeed = 1000;
    site->Initialize("Restaurant");
    return site;
}

TEST_F(SiteTest, BuildingDropsInAndIsRecorded) {
    StartGame();
    SetCash(100);
    ContructionSite* site = PaidOffSite(MakeSite("Table1", 30));
    Completion c;
    c.Follow(*site);
    StandOn(*site);
    // Four frames of 0.05 s: enough to pay and swap in the building, too few for it to land.
    Run(0.2f, kDt);

    ASSERT_EQ(c.completed, 1);
    EXPECT_TRUE(c.inPlay);
    ASSERT_TRUE(c.building);
    EXPECT_TRUE(site->Constructed());
    EXPECT_FALSE(site->gameObject().activeSelf());
    // The building hangs beside the site, not under it; as a child it would be hidden together
    // with the deactivated site.
    EXPECT_EQ(c.building->transform().parent(), site->transform().parent());
    EXPECT_GT(c.building->transform().position().y, 1.f);  // still falling
    EXPECT_EQ(c.animated, 0);
    Run(0.5f, kDt);
    EXPECT_EQ(c.animated, 1);
    EXPECT_NEAR(c.building->transform().position().y, 0.f, 1e-4f);
    // MakeSite puts the site at x = 2 and y = 0, so the building has to land on the site's own
    // spot.
    EXPECT_NEAR(c.building->transform().position().x, 2.f, 1e-4f);

    EXPECT_EQ(gm->Cash(), 70);
    EXPECT_EQ(analytics->Count("Construct_Table1"), 1);
    const pelk::PelkAnalyticsEvent& e = analytics->events.back();
    ASSERT_TRUE(e.Parameters.has_value());
    EXPECT_NE(e.Parameters->Find("time"), nullptr);
    EXPECT_EQ(Summary("sites.built"), "1");
    EXPECT_EQ(Summary("sites.cashPaid"), "30");
    site->SaveState();
    // The default of -5 tells a key that was never written from a stored 0. The keys join the name
    // given to Initialize with the site's id.
    EXPECT_EQ(PlayerPrefs::GetInt("Restaurant_Table1_remaining", -5), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Restaurant_Table1_dirty", -5), 1);
}

// The "time" parameter is the stored session time in whole seconds; a stored time past the int range (or
// a damaged one) stops at the range's end instead of wrapping.
TEST_F(SiteTest, ConstructTimeIsTheStoredSessionTimeSaturated) {
    const struct {
        // 12.7 gives 12, so the fraction is cut off, not rounded up to 13. NaN compares false with
        // both ends of the range, so it needs handling of its own and ends as 0.
        float stored;
        const char* time;
    } cases[] = {{12.7f, "12"}, {3e9f, "2147483647"}, {-3e9f, "-2147483648"}, {std::nanf(""), "0"}};
    StartGame();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Stored before the site is paid off, because the value is picked up when the construct
        // event is sent.
        PlayerPrefs::SetFloat("pelk-sdk-session-time", c.stored);
        SetCash(100);
        // A new id each round, Table1 to Table4, lets the event id check below tell this round's
        // event from the one before.
        ContructionSite* site = PaidOffSite(MakeSite("Table" + std::to_string(++n), 30));
        StandOn(*site);
        Run(0.2f, kDt);
        ASSERT_TRUE(site->Constructed());
        const pelk::PelkAnalyticsEvent& e = analytics->events.back();
        ASSERT_EQ(e.EventId, "Construct_" + site->Id());
        ASSERT_TRUE(e.Parameters.has_value());
        ASSERT_NE(e.Parameters->Find("time"), nullptr);
        EXPECT_EQ(*e.Parameters->Find("time"), c.time);
    }
}

TEST_F(SiteTest, AlternativeRevealScalesTheBuildingUp) {
    StartGame({{"UseAlternativeConstructionAnim", "true"}});
    SetCash(100);
    ContructionSite* site = PaidOffSite(MakeSite("Table1", 30));
    // A straight line from 0 to 1 keeps the scale below 1 until the reveal ends, so the check
    // halfway through can't pass on a finished building.
    site->_spawnAnimCurve = AnimationCurve::Linear(0, 0, 1, 1);
    Completion c;
    c.Follow(*site);
    StandOn(*site);
    Run(0.2f, kDt);
    ASSERT_TRUE(c.building);
    EXPECT_LT(c.building->transform().localScale().x, 1.f);
    // With the 0.2 s before it this makes 1.6 s, by which time the scale-up has to be over. The
    // drop-in reveal is done after 0.7 s in all.
    Run(1.4f, kDt);
    EXPECT_EQ(c.animated, 1);
    EXPECT_NEAR(c.building->transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(SiteTest, AfterConstructionInterstitialOnceTheRevealEnds) {
    StartGame();
    SetCash(100);
    ContructionSite* first = PaidOffSite(MakeSite("Table1", 30));
    ContructionSite* second = PaidOffSite(MakeSite("Table2", 30));
    for (ContructionSite* s : {first, second}) s->_countTowardsInterstitial = true;
    StandOn(*first);
    StandOn(*second);
    Run(0.2f, kDt);
    EXPECT_TRUE(first->Constructed() && second->Constructed());
    EXPECT_TRUE(ConstructionInterstitial::Pending());
    // The slot is taken as soon as a site is built, but nothing is requested while the buildings
    // are still falling.
    EXPECT_TRUE(pacing->asked.empty());
    Run(0.5f, kDt);
    // Only one routine may be pending across all sites.
    EXPECT_EQ(pacing->asked, std::vector<std::string>{"AfterConstruction"});
    EXPECT_FALSE(ConstructionInterstitial::Pending());
}

TEST_F(SiteTest, SiteGoneMidRevealFreesTheInterstitialSlot) {
    StartGame();
    SetCash(100);
    ContructionSite* site = PaidOffSite(MakeSite("Table1", 30));
    site->_countTowardsInterstitial = true;
    Completion c;
    c.Follow(*site);
    StandOn(*site);
    // Three frames, one fewer than in the other tests: the site is already built and the slot
    // taken, while the reveal still has time to run.
    Run(0.15f, kDt);
    ASSERT_TRUE(site->Constructed());
    ASSERT_TRUE(ConstructionInterstitial::Pending());
    // The floor goes while the building is still falling.
    Destroy(mallObject);
    // MallRoot reuses this pointer when it is set. Without the reset the next MakeSite would
    // parent its site to the destroyed mall.
    mallObject = nullptr;
    // Longer than a whole drop-in reveal, so a count of zero means the reveal was dropped and not
    // merely late.
    Run(1.f, kDt);
    EXPECT_EQ(c.animated, 0);
    EXPECT_FALSE(ConstructionInterstitial::Pending());
    EXPECT_TRUE(pacing->asked.empty());

    // The next floor's site gets its interstitial.
    ContructionSite* next = PaidOffSite(MakeSite("Table2", 30));
    next->_countTowardsInterstitial = true;
    StandOn(*next);
    Run(1.f, kDt);
    // A slot left taken by the destroyed site would block this request, so the single entry shows
    // that it was freed.
    EXPECT_EQ(pacing->asked, std::vector<std::string>{"AfterConstruction"});
}

TEST_F(SiteTest, InterstitialSwitchOffStartsNothing) {
    StartGame({{"ConstructionInterstitialTrigger", "false"}});
    SetCash(100);
    ContructionSite* site = PaidOffSite(MakeSite("Table1", 30));
    site->_countTowardsInterstitial = true;
    StandOn(*site);
    // Covers payment and the whole reveal, so a request would have shown up by now if the switch
    // were ignored.
    Run(1.f, kDt);
    EXPECT_TRUE(site->Constructed());
    EXPECT_TRUE(pacing->asked.empty());
}

TEST_F(SiteTest, ToggleHidesLabelAndTrigger) {
    StartGame();
    ContructionSite* site = MakeSite("Gate", 30);
    GameObject* label = world.CreateObject("Label", &site->transform());
    site->_indicatorCanvas.reset(label->AddComponent<Canvas>());
    // The label is attached before Initialize, while the trigger was already set by MakeSite.
    site->Initialize("m");
    site->Toggle(false);
    EXPECT_FALSE(site->Toggled());
    EXPECT_FALSE(label->activeSelf());
    EXPECT_FALSE(site->_indicatorTrigger->enabled());
    site->Toggle(true);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_TRUE(site->_indicatorTrigger->enabled());

    // The list is filled after Initialize, so the site has to consult it when toggled instead of
    // relying on what it saw at the start.
    gm->_blacklistSites = {"Gate"};
    site->Toggle(true);
    site->Toggle(false);
    site->Toggle(true);
    EXPECT_FALSE(site->Toggled());  // kept hidden while the tutorial index is 0
}

TEST_F(SiteTest, PartialRevealSwapsLockedLookAfterItsDelay) {
    StartGame();
    ContructionSite* site = MakeSite("Wing", 30);
    site->_partialReveal = true;
    GameObject* locked = world.CreateObject("Locked", &site->transform());
    GameObject* real = world.CreateObject("Real", &site->transform());
    site->_lockedParent.reset(&locked->transform());
    // These objects are the opposite of the locked look: hidden while the site is off, shown once
    // the swap has happened.
    site->_activeObjects = {Ref<Transform>(&real->transform())};
    site->Initialize("m");
    site->Toggle(false);
    EXPECT_TRUE(locked->activeSelf());
    EXPECT_FALSE(real->activeSelf());
    site->Toggle(true);
    // The locked look is still there after 2 s and gone after 2.8 s, which puts the swap's delay
    // between the two. A change to that delay has to stay in this window or move both runs.
    Run(2.f, kDt);
    EXPECT_TRUE(locked->activeSelf());
    Run(0.8f, kDt);
    EXPECT_FALSE(locked->activeSelf());
    EXPECT_TRUE(real->activeSelf());
}

}  // namespace
