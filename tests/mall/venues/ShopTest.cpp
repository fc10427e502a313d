// The venue base: storage keys, the spawn loop's timing and its single run, hiring, the rush interval.
#include <cmath>
#include <limits>

#include "VenueFixture.h"
#include "mall/upgrades/UpgradePopup.h"
#include "mall/venues/gym/WorkoutZone.h"
#include "mall/venues/spa/SpaTherapyZone.h"
#include "platform/runtime/PlayerPrefs.h"

using namespace engine;
using namespace venues_test;

namespace {

class ShopTest : public VenueFixture {};

// The prefix includes the trailing underscore, so a test can append an upgrade's id to it and get
// the full key.
struct KeyCase {
    const char* name;
    const char* mallId;
    const char* prefix;
};

class StorageKeyTest : public ShopTest, public ::testing::WithParamInterface<KeyCase> {};

// Checks the key text itself as well as the round trip: a changed prefix would still save and load
// happily, but players' stored levels would no longer be found.
TEST_P(StorageKeyTest, LevelsAreStoredUnderTheVenueKeyAndReadBack) {
    Restaurant* venue = MakeVenue(GetParam().mallId);
    venue->SetupShop();
    // The fixture's Speed upgrade has bonuses {0, 0.5}, so its top level is 1 and this single step
    // reaches it.
    venue->Upgrade(UpgradeType::Speed);
    venue->HireExtraWorker();  // refused (no template), but bought
    venue->SaveState();
    const std::string prefix = GetParam().prefix;
    EXPECT_EQ(venue->StorageKey() + "_", prefix);
    EXPECT_EQ(PlayerPrefs::GetInt(prefix + "WorkerSpeed", -1), 1);
    // An upgrade nobody bought is still written, as 0; the -1 default would show a key that was
    // left out.
    EXPECT_EQ(PlayerPrefs::GetInt(prefix + "HireEmployee", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(prefix + "ExtraWorker", -1), 1);

    venue->Upgrade(UpgradeType::Speed);  // maxed out at level 1: only logged
    EXPECT_TRUE(HasLine("Upgraded Speed for Restaurant is maxed out"));
    // Written behind the venue's back, so the level can only come from LoadState. Level 2 of {0,
    // 2, 4} gives the bonus of 4 below.
    PlayerPrefs::SetInt(prefix + "ExtraMoney", 2);
    venue->LoadState();
    EXPECT_EQ(venue->GetUpgradeLevel(UpgradeType::Speed), 1);
    EXPECT_EQ(venue->BonusMoney(), 4);
    // The bonus is a share of the base speed: 2 x (1 + 0.5) = 3, where plain adding would give
    // 2.5.
    EXPECT_FLOAT_EQ(venue->WorkerSpeed(), 3.f);
    EXPECT_EQ(venue->WorkerCount(), 1);  // the bought hire-me worker counts
}

INSTANTIATE_TEST_SUITE_P(Malls, StorageKeyTest,
                         ::testing::Values(KeyCase{"FirstMall", "FirstMall", "Restaurant_"},
                                           KeyCase{"OtherMall", "SecondMall", "SecondMall_Restaurant_"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two upgrades of one type: each keeps its own level in the save, not the first one's.
TEST_F(ShopTest, EachUpgradeEntrySavesItsOwnLevel) {
    // Both entries have type Speed and differ only in id. The new one has three bonuses, so level
    // 2 is within its range.
    shopConfig->_upgrades.push_back(MakeUpgrade("WorkerSpeedTwo", UpgradeType::Speed, {0, 0.5f, 1.f}));
    PlayerPrefs::SetInt("Restaurant_WorkerSpeed", 1);
    PlayerPrefs::SetInt("Restaurant_WorkerSpeedTwo", 2);
    Restaurant* venue = MakeVenue();
    venue->LoadState();
    // Saving straight after loading must change nothing. A save that looked levels up by type
    // would write the first entry's 1 under both keys.
    venue->SaveState();
    EXPECT_EQ(PlayerPrefs::GetInt("Restaurant_WorkerSpeed", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Restaurant_WorkerSpeedTwo", -1), 2);
}

// The interval is read before every spawn wait; a bad one is told once per venue, not every wait.
TEST_F(ShopTest, ABadSpawnIntervalWarnsOncePerVenue) {
    Restaurant* venue = MakeVenue();
    // Replaces the fixture's valid interval of 4, so the 4 expected below is the fallback: 4 / 1
    // with both values replaced.
    venue->_customerSpawnInterval = 0.f;
    config->_customerRushMultiplier = -1.f;
    GameManagerTestAccess::SetCustomerRush(*gm, true);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(venue->CurrentSpawnInterval(), 4.f);
    EXPECT_EQ(CountLines("[VENUES] Restaurant: spawn interval 0 is not positive, using 4"), 1);
    EXPECT_EQ(CountLines("[VENUES] customer rush multiplier -1 is not positive, using 1"), 1);
}

// HireEmployee has levels 0 to 3, so 99 reads as 3; a negative level reads as 0 and never becomes
// an index into the bonuses.
TEST_F(ShopTest, AStoredLevelOutsideTheUpgradeReadsAsTheNearestEnd) {
    PlayerPrefs::SetInt("Restaurant_HireEmployee", 99);
    PlayerPrefs::SetInt("Restaurant_WorkerSpeed", -4);
    Restaurant* venue = MakeVenue();
    venue->LoadState();
    EXPECT_EQ(venue->GetUpgradeLevel(UpgradeType::HireEmployee), 3);
    EXPECT_EQ(venue->GetUpgradeLevel(UpgradeType::Speed), 0);
}

// The fixture's spawn delay is 1 s, so the first spawn is due at 2 s. The runs stop at 1.9 s and
// 2.1 s to catch it from both sides.
TEST_F(ShopTest, FirstCustomerAndWorkersComeTwoSpawnDelaysAfterSetUp) {
    PlayerPrefs::SetInt("Restaurant_HireEmployee", 1);
    Restaurant* venue = MakeVenue();
    venue->_debugWorkerPrefab.reset(WorkerTemplate());
    AddPosts(3);
    venue->SetupShop();
    AddTable(Vec3{-3, 0, 3});
    // The second table keeps a place free for the second customer while the first may still hold
    // its own.
    AddTable(Vec3{3, 0, 3});
    Run(1.9f);
    EXPECT_TRUE(venue->NavMeshReady());
    EXPECT_EQ(venue->CustomerCount(), 0);
    EXPECT_EQ(venue->WorkerNumber(), 0);
    Run(0.2f);
    EXPECT_EQ(venue->CustomerCount(), 1);
    EXPECT_EQ(venue->WorkerNumber(), 1);
    EXPECT_TRUE(gm->WorkerHired);
    // Worker 0 stands at post 1, because post 0 is kept for the hire-me worker. A venue therefore
    // needs one post more than the workers it hires by upgrade.
    EXPECT_EQ(venue->GetIdleWorkerPost(venue->GetWorker(0)), venue->_workerPosts[1].get());
    EXPECT_EQ(venue->GetWorker(1), nullptr);
    // The next customer one interval later.
    Run(3.7f);
    // 2.1 + 3.7 = 5.8 s, just short of the second spawn at 2 + 4 = 6 s; the next run ends at 6.3
    // s, just past it.
    EXPECT_EQ(venue->CustomerCount(), 1);
    Run(0.5f);
    EXPECT_EQ(venue->CustomerCount(), 2);
}

// Set-up and both toggles could each start a loop, and every extra loop would add customers of its
// own to the tally.
TEST_F(ShopTest, SetUpAndTheTutorialStartOneSpawnLoop) {
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    // Six tables for three expected customers, so a shortage of places cannot hide the spawns of a
    // second loop.
    for (int i = 0; i < 6; ++i) AddTable(Vec3{-6.f + 2.5f * i, 0, 3});
    venue->ToggleCustomerCreation(true);
    venue->ToggleCustomerCreation(true);
    EXPECT_TRUE(HasLine("[TUTORIAL] toggling customer creation: True"));
    Run(10.f);
    // One loop started at once: customers at 0, 4 and 8 s.
    EXPECT_EQ(VenueTally::Get().spawned(), 3);
    EXPECT_EQ(CountLines("[TUTORIAL] Adding 0 workers"), 1);
    // Switching creation off stops the customers but not the loop. The 8 s that follow span two
    // intervals, time enough for a wrong spawn to show.
    venue->ToggleCustomerCreation(false);
    Run(8.f);
    EXPECT_EQ(VenueTally::Get().spawned(), 3);
    EXPECT_TRUE(venue->SpawnLoopRunning());
}

TEST_F(ShopTest, HiringStopsAtTheLastPostOrWithoutATemplate) {
    // Level 3 asks for three workers, but with post 0 kept back the three posts leave room for
    // two. The third is refused with one log line.
    PlayerPrefs::SetInt("Restaurant_HireEmployee", 3);
    Restaurant* venue = MakeVenue();
    venue->_debugWorkerPrefab.reset(WorkerTemplate());
    AddPosts(3);  // hire-me place and two workers
    venue->SetupShop();
    AddTable(Vec3{0, 0, 3});
    Run(2.1f);
    EXPECT_EQ(venue->WorkerNumber(), 2);
    EXPECT_EQ(LinesStartingWith("[VENUES] Restaurant cannot hire worker 3").size(), 1u);
    EXPECT_EQ(venue->CustomerCount(), 1);  // the loop goes on to its customers
    venue->HireExtraWorker();
    venue->HireExtraWorker();
    // The purchase is recorded even though no worker could be placed for it, so the bought flag
    // and the number of workers may differ.
    EXPECT_TRUE(venue->ExtraWorkerBought());
    EXPECT_EQ(venue->WorkerNumber(), 2);
}

TEST_F(ShopTest, HireExtraWorkerTwiceHiresOne) {
    Restaurant* venue = MakeVenue();
    venue->_debugWorkerPrefab.reset(WorkerTemplate());
    // Post 0 and three more: enough for the extra worker and two hired by upgrade, so no hire here
    // fails for want of a post.
    AddPosts(4);
    venue->SetupShop();
    venue->HireExtraWorker();
    venue->HireExtraWorker();
    // The extra worker comes at once, without waiting for the mesh, and the second call finds it
    // already bought.
    EXPECT_EQ(venue->WorkerNumber(), 1);
    EXPECT_EQ(venue->WorkerCount(), 1);
    // An upgrade hires at once once the mesh is ready; before, the spawn loop does it.
    venue->Upgrade(UpgradeType::HireEmployee);
    EXPECT_EQ(venue->WorkerNumber(), 1);
    Run(2.1f);
    // One extra worker plus one for HireEmployee level 1. The next upgrade adds the third with no
    // time stepped in between.
    EXPECT_EQ(venue->WorkerNumber(), 2);
    venue->Upgrade(UpgradeType::HireEmployee);
    EXPECT_EQ(venue->WorkerNumber(), 3);
    EXPECT_TRUE(HasLine("Upgraded HireEmployee for Restaurant"));
}

// The interval is the one expected while the rush is on; with the rush off each case expects the
// plain 4 s.
struct RushCase {
    const char* name;
    float multiplier;
    float interval;
};

class RushIntervalTest : public ShopTest, public ::testing::WithParamInterface<RushCase> {};

// With multiplier 2 the wait is 4 / 2 = 2 s. Infinity has to be refused too, as 4 / infinity is 0
// and would leave no wait between customers. NaN fails every ordered comparison, so a test for
// "zero or less" alone would let it through.
TEST_P(RushIntervalTest, TheRushDividesTheIntervalByAPositiveMultiplierOnly) {
    Restaurant* venue = MakeVenue();
    config->_customerRushMultiplier = GetParam().multiplier;
    EXPECT_FLOAT_EQ(venue->CurrentSpawnInterval(), 4.f);
    GameManagerTestAccess::SetCustomerRush(*gm, true);
    EXPECT_FLOAT_EQ(venue->CurrentSpawnInterval(), GetParam().interval);
}

INSTANTIATE_TEST_SUITE_P(
    Multipliers, RushIntervalTest,
    ::testing::Values(RushCase{"Two", 2.f, 2.f}, RushCase{"Zero", 0.f, 4.f}, RushCase{"Negative", -1.f, 4.f},
                      RushCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 4.f},
                      RushCase{"Infinite", std::numeric_limits<float>::infinity(), 4.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, SetUpRunsOnceAndSupplyKindsAreOffered) {
    Restaurant* venue = MakeVenue("FirstMall", {burger, MakeKind("Fries", 3)});
    venue->SetupShop();
    venue->SetupShop();
    EXPECT_EQ(venue->AvailableResources().size(), 2u);
    EXPECT_EQ(venue->GetSupplyZoneForResource(burger.get())->AvailableResource(), burger);
    EXPECT_TRUE(PropPool::IsRegistered(burger.get()));
    venue->HideAllSupplies();
    EXPECT_TRUE(venue->AvailableResources().empty());
    // Revealing works per kind: the fries stay hidden.
    venue->RevealSupplyZone(burger);
    EXPECT_EQ(venue->AvailableResources(), std::vector<ResourceConfigPtr>{burger});
}

// With hidden supplies a kind is offered once a station using it is built: a shelf, a workout spot with
// its item, or a therapy place with its forced item.
TEST_F(ShopTest, HiddenSuppliesAreRevealedByTheStationsThatNeedThem) {
    const ResourceConfigPtr water = MakeKind("Water", 2);
    const ResourceConfigPtr oil = MakeKind("Oil", 4);
    Restaurant* venue = MakeVenue("FirstMall", {burger, water, oil});
    // Set ahead of SetupShop, so the venue comes out of set-up offering nothing.
    venue->_hideSupplies = true;
    venue->SetupShop();
    EXPECT_TRUE(venue->AvailableResources().empty());

    // Makes a bare, inactive child of the venue, so each check depends only on the station
    // component the test adds to it.
    auto building = [&](const char* name) {
        GameObject* b = world.CreateObject(name, &venue->transform());
        b->SetActive(false);
        return b;
    };
    GameObject* bench = building("Bench");
    bench->AddComponent<WorkoutZone>();  // needs nothing
    venue->CheckConstructedBuilding(bench, true);
    EXPECT_TRUE(venue->AvailableResources().empty());

    GameObject* treadmill = building("Treadmill");
    treadmill->AddComponent<WorkoutZone>()->resource = water;
    venue->CheckConstructedBuilding(treadmill, true);
    EXPECT_EQ(venue->AvailableResources(), std::vector<ResourceConfigPtr>{water});

    GameObject* jacuzzi = building("Jacuzzi");
    jacuzzi->AddComponent<SpaTherapyZone>()->_forceResourceRequirement = oil;
    venue->CheckConstructedBuilding(jacuzzi, true);
    EXPECT_EQ(venue->AvailableResources(), (std::vector<ResourceConfigPtr>{water, oil}));
    // A hidden supply zone can still be looked up by its kind; only its object is inactive.
    EXPECT_FALSE(venue->GetSupplyZoneForResource(burger.get())->gameObject().activeSelf());
}

}  // namespace

// The popup lives in the game scene, out of a floor's reach: a venue without one set finds it by name,
// hidden as it waits, and never takes another popup for it.
TEST_F(ShopTest, AVenueWithoutAPopupFindsItsPopupByName) {
    // Created before the shop's popup, so a search that took the first UpgradePopup it met would
    // return this one.
    GameObject* idleObject = world.CreateObject("IdleUpgradePopup");
    idleObject->AddComponent<UpgradePopup>();
    idleObject->SetActive(false);
    GameObject* shopObject = world.CreateObject("ShopUpgradePopup");
    auto* shopPopup = shopObject->AddComponent<UpgradePopup>();
    shopObject->SetActive(false);

    Restaurant* venue = MakeVenue();
    EXPECT_EQ(venue->GetUpgradePopup(), nullptr);  // no popup and no name
    // With no popup to be found, opening must do nothing: no crash, and no other popup shown.
    venue->OpenUpgradeUI();
    EXPECT_FALSE(shopObject->activeSelf());

    venue->_upgradePopupName = "ShopUpgradePopup";
    EXPECT_EQ(venue->GetUpgradePopup(), shopObject);
    EXPECT_EQ(venue->UpgradeUI(), shopObject);
    venue->OpenUpgradeUI();
    EXPECT_TRUE(shopObject->activeSelf());
    EXPECT_EQ(shopPopup->Owner(), venue);
    EXPECT_FALSE(idleObject->activeSelf());

    // The popup found a moment ago is not kept: a changed name is looked up afresh, and an unknown
    // one gives null.
    venue->_upgradePopupName = "Nowhere";
    EXPECT_EQ(venue->GetUpgradePopup(), nullptr);
    venue->_upgradePopup.reset(idleObject);  // a popup set on the venue comes first
    EXPECT_EQ(venue->GetUpgradePopup(), idleObject);
}
