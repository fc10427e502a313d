// The price a site asks for and what it loads from the preferences.
#include "core/floors/MallParts.h"
#include "platform/runtime/PlayerPrefs.h"
#include "tests/mall/sites/SiteFixture.h"

using namespace engine;
using namespace sites_test;

namespace {

// Checks how a site arrives at its price and what it makes of a stored remainder. The price cases
// go through remote values and the mall, shop and site overrides, all put in place before
// StartGame, and read the outcome after LoadState. The load cases write PlayerPrefs first, run
// Initialize, then save again to see what goes back. Tables of cases drive the parameterized
// suites, while the plain tests cover tier prices, log lines, instant unlocks and the splitting of
// requirement strings.
struct Venue : MallShop {
    std::string id = "Cafe";
    const std::string& Id() const override { return id; }
    void SetupShop() override {}
    // Reports completion at once. The check matters because calling an empty std::function throws.
    void RandomizeShop(std::function<void()> done) override { if (done) done(); }
    void FillAllShelves(bool) override {}
    int CustomerCount() const override { return 0; }
    void SetAllCustomersVIP() override {}
    void ToggleWalkingParticlesOnCustomers(bool) override {}
    bool CheckDependency(const std::string&) const override { return false; }
    MallConstructionSite* GetConstructionSiteById(const std::string&) const override { return nullptr; }
    void ToggleAllConstructionSites() override {}
    void SaveState() override {}
};

// Passes the price through unchecked, so cases can hand in zero or negative overrides. The cases
// use 0 or 1 for rewarded.
ConstructionSiteOverride SiteOverride(const std::string& id, int price, int rewarded) {
    ConstructionSiteOverride o;
    o._id = id;
    o._overridePrice = price;
    o._overrideRewarded = rewarded;
    return o;
}

struct PriceCase {
    const char* name;
    std::string multiplier;  // remote "ConstructionPriceMultiplier", empty: not set
    // force sets the remote switch that applies the multiplier to all sites, ignore sets the
    // site's own opt-out. With both on, force wins.
    bool force, ignore;
    // A flag of its own, because a price of 0 is a real override and can't stand for "none".
    bool hasOverride;
    int overridePrice, overrideRewarded;
    // What the site holds before loading. An accepted override replaces it, a rejected one leaves
    // it alone.
    bool authoredRewarded;
    int expectedPrice;
    bool expectedRewarded;
};

class SitePriceTest : public SiteTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(SitePriceTest, MallSitePrice) {
    const PriceCase& c = GetParam();
    // Rewarded opening is switched on remotely in each case, so the expected flag turns only on
    // the site and its override.
    std::map<std::string, std::string> remoteValues{{"UseRewardedAdsForConstruction", "true"}};
    // An empty multiplier leaves the key out altogether, which is a different case from sending
    // "0".
    if (!c.multiplier.empty()) remoteValues["ConstructionPriceMultiplier"] = c.multiplier;
    if (c.force) remoteValues["ForceConstructionMultiplierForAll"] = "true";
    MallOverride mall;
    mall._id = "m";
    if (c.hasOverride) mall._constSiteOverrides.push_back(SiteOverride("Gate", c.overridePrice, c.overrideRewarded));
    prices->_mallOverrides.push_back(mall);
    StartGame(remoteValues);
    ContructionSite* site = MakeSite("Gate", 1000);
    site->_ignoreGlobalMultiplier = c.ignore;
    site->_openWithRewarded = c.authoredRewarded;

    site->LoadState();
    EXPECT_EQ(site->RequiredCash(), c.expectedPrice);
    EXPECT_EQ(site->OpenWithRewarded(), c.expectedRewarded);
    // Loading again starts from the authored price, not the one already derived.
    site->LoadState();
    EXPECT_EQ(site->RequiredCash(), c.expectedPrice);
    // No remainder is stored in these cases, so the whole price is still to be paid.
    EXPECT_EQ(site->GetRemainingAmount(), c.expectedPrice);
}

// Each case starts from an authored 1000. A multiplier of 0.3333 gives 333.3, cut to 333. An
// override of 300 beside a multiplier of 2 gives 300, not 600. An override of 0 makes the site
// free and clears the rewarded flag even though it asks for it. One of -500 is dropped whole: the
// price stays 1000 · 2 = 2000 and the authored flag survives.
INSTANTIATE_TEST_SUITE_P(
    Rules, SitePriceTest,
    ::testing::Values(PriceCase{"Authored", "", false, false, false, 0, 0, false, 1000, false},
                      PriceCase{"Multiplied", "1.55", false, false, false, 0, 0, false, 1550, false},
                      PriceCase{"TruncatedTowardZero", "0.3333", false, false, false, 0, 0, false, 333, false},
                      PriceCase{"IgnoredMultiplier", "2", false, true, false, 0, 0, false, 1000, false},
                      PriceCase{"ForcedMultiplier", "2", true, true, false, 0, 0, false, 2000, false},
                      PriceCase{"ZeroMultiplierLeavesPrice", "0", false, false, false, 0, 0, false, 1000, false},
                      PriceCase{"NegativeMultiplierLeavesPrice", "-2", false, false, false, 0, 0, false, 1000, false},
                      PriceCase{"OverrideReplacesMultiplied", "2", false, false, true, 300, 0, false, 300, false},
                      PriceCase{"OverrideOpensWithRewarded", "", false, false, true, 300, 1, false, 300, true},
                      PriceCase{"ZeroRewardedOverrideTurnsAdOff", "", false, false, true, 0, 1, true, 0, false},
                      PriceCase{"NegativeOverrideIgnored", "2", false, false, true, -500, 1, true, 2000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The tier indexes the shop's price list {100, 250}, so tier 1 costs 250. Table2 at tier 0 would
// cost 100, but its own override of 40 goes first. Tier 5 lies past the end of the list and keeps
// the authored 1000.
TEST_F(SiteTest, VenueSiteTakesTierPriceThenSiteOverride) {
    MallOverride mall;
    mall._id = "m";
    ShopOverride cafe;
    cafe._id = "Cafe";
    cafe._tierPriceOverride = {100, 250};
    cafe._constSiteOverrides.push_back(SiteOverride("Table2", 40, 0));
    mall._shopOverrides.push_back(cafe);
    prices->_mallOverrides.push_back(mall);
    StartGame();
    // The sites below are created under this object, which places them in the venue rather than
    // directly in the mall.
    GameObject* venue = world.CreateObject("Cafe", &MallRoot("m"));
    venue->AddComponent<Venue>();

    ContructionSite* tiered = MakeSite("Table1", 1000, &venue->transform());
    tiered->_tier = 1;
    ContructionSite* overridden = MakeSite("Table2", 1000, &venue->transform());
    overridden->_tier = 0;
    ContructionSite* pastTable = MakeSite("Table3", 1000, &venue->transform());
    pastTable->_tier = 5;
    for (ContructionSite* s : {tiered, overridden, pastTable}) s->LoadState();
    EXPECT_EQ(tiered->RequiredCash(), 250);
    EXPECT_EQ(overridden->RequiredCash(), 40);
    EXPECT_EQ(pastTable->RequiredCash(), 1000);
}

TEST_F(SiteTest, NegativeOverrideIsReportedOnce) {
    MallOverride mall;
    mall._id = "m";
    mall._constSiteOverrides.push_back(SiteOverride("Gate", -1, 0));
    prices->_mallOverrides.push_back(mall);
    StartGame();
    ContructionSite* site = MakeSite("Gate", 700);
    site->Initialize("m");
    EXPECT_FALSE(site->Constructed());
    EXPECT_EQ(site->GetRemainingAmount(), 700);
    // Exactly one line is expected, so a price worked out more than once during set-up must not
    // repeat the message.
    EXPECT_EQ(LinesStartingWith("[SITES] Ignoring the negative price override -1 of site Gate").size(), 1u);
}

struct LoadCase {
    const char* name;
    int storedDirty, storedRemaining;  // -99: not stored
    int expectedRemaining;
    bool expectedBuilt;
};

class SiteLoadTest : public SiteTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SiteLoadTest, RemainderFromPreferences) {
    const LoadCase& c = GetParam();
    if (c.storedDirty != -99) PlayerPrefs::SetInt("Restaurant_Table1_dirty", c.storedDirty);
    if (c.storedRemaining != -99) PlayerPrefs::SetInt("Restaurant_Table1_remaining", c.storedRemaining);
    StartGame();
    ContructionSite* site = MakeSite("Table1", 120);
    int completions = 0;
    // Starts as true so that the check for false below passes only if the handler really received
    // false.
    bool inPlay = true;
    // Added before Initialize because a site that loads as built completes during that call.
    site->ConstructionCompleted.Add([&](MallConstructionSite&, GameObject* building, bool play) {
        ++completions;
        inPlay = play;
        EXPECT_NE(building, nullptr);
    });
    site->Initialize("Restaurant");
    EXPECT_EQ(site->Constructed(), c.expectedBuilt);
    EXPECT_EQ(site->GetRemainingAmount(), c.expectedRemaining);
    EXPECT_EQ(completions, c.expectedBuilt ? 1 : 0);
    if (c.expectedBuilt) {
        EXPECT_FALSE(inPlay);
    }
    site->SaveState();
    // The fallback -5 matches no expected value, so a key that was never written fails the check.
    EXPECT_EQ(PlayerPrefs::GetInt("Restaurant_Table1_remaining", -5), c.expectedRemaining);
    // Only a positive stored flag comes back as 1. A missing one is saved as -1, the same as never
    // paid.
    EXPECT_EQ(PlayerPrefs::GetInt("Restaurant_Table1_dirty", -5), c.storedDirty > 0 ? 1 : -1);
}

// A remainder of 50 counts only when the dirty flag is 1. With -1 the site shows its present price
// of 120. Zero means built under either flag. A remainder of -1 reads as not saved and gives 120,
// while -5 and -500 count as built with 0 left.
INSTANTIATE_TEST_SUITE_P(Stored, SiteLoadTest,
                         ::testing::Values(LoadCase{"NothingStored", -99, -99, 120, false},
                                           LoadCase{"NeverPaidShowsNewPrice", -1, 50, 120, false},
                                           LoadCase{"PaidKeepsRemainder", 1, 50, 50, false},
                                           LoadCase{"StoredZeroIsBuilt", 1, 0, 0, true},
                                           LoadCase{"NeverPaidZeroIsBuilt", -1, 0, 0, true},
                                           LoadCase{"PaidMinusOneIsNotSaved", 1, -1, 120, false},
                                           LoadCase{"PaidNegativeIsBuilt", 1, -5, 0, true},
                                           LoadCase{"NeverPaidNegativeIsBuilt", -1, -500, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game never writes a negative remainder: one found in the save is said once, with what it does.
struct NegativeRemainderCase {
    const char* name;
    int stored;  // -99: not stored
    const char* line;  // empty: none
};

class SiteNegativeRemainderTest : public SiteTest, public ::testing::WithParamInterface<NegativeRemainderCase> {};

TEST_P(SiteNegativeRemainderTest, IsSaidWithWhatItDoes) {
    const NegativeRemainderCase& c = GetParam();
    PlayerPrefs::SetInt("Restaurant_Table1_dirty", 1);
    if (c.stored != -99) PlayerPrefs::SetInt("Restaurant_Table1_remaining", c.stored);
    StartGame();
    ContructionSite* site = MakeSite("Table1", 120);
    site->Initialize("Restaurant");
    // Collects by the shared prefix and compares the whole list, so an extra or repeated line
    // fails as well as a wrong one.
    const std::vector<std::string> lines = LinesStartingWith("[SITES] Stored");
    EXPECT_EQ(lines, *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Stored, SiteNegativeRemainderTest,
    ::testing::Values(
        NegativeRemainderCase{"Minus500", -500,
                              "[SITES] Stored \"Restaurant_Table1_remaining\" is -500, below zero: the site counts as built"},
        NegativeRemainderCase{"Minus1", -1,
                              "[SITES] Stored \"Restaurant_Table1_remaining\" is -1, below zero: read as not saved, the "
                              "site shows its price"},
        NegativeRemainderCase{"NotStored", -99, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteTest, InstantUnlockBuildsQuietly) {
    StartGame();
    gm->_instantUnlockSites = {"Gate"};
    ContructionSite* site = MakeSite("Gate", 500);
    // Turned on so that the empty list of interstitial requests below means something.
    site->_countTowardsInterstitial = true;
    site->Initialize("m");
    Run(1.f);
    EXPECT_TRUE(site->Constructed());
    EXPECT_EQ(analytics->Count("Construct_Gate"), 0);
    EXPECT_TRUE(pacing->asked.empty());
    EXPECT_EQ(Summary("sites.built"), "0");
}

TEST_F(SiteTest, PrerequisitesAndTutorialListsDropEmptyParts) {
    StartGame();
    ContructionSite* site = MakeSite("Gate", 500);
    // Splitting at the semicolons leaves an empty piece in the middle and one at the end, and both
    // must go. The slash is part of a name and does not split it.
    site->_prerequisiteString = "A;;Cafe/Table1;";
    site->_tutorialStepRequirements = "Step1";
    site->_altTutorialStepRequirements = "Alt1;Alt2";
    site->Initialize("m");
    EXPECT_EQ(site->Prerequisites(), (std::set<std::string>{"A", "Cafe/Table1"}));
    // The alternative steps are filled in too, but must not mix with the main ones here.
    EXPECT_EQ(site->TutorialStepReqs(), (std::set<std::string>{"Step1"}));
}

}  // namespace
