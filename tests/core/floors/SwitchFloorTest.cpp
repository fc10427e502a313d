/*
 * Drives the game manager through floor switches, unloads and reloads over three floors, indexed 0
 * to 2, and checks which floor, mall and player state remain. A request is answered at once with
 * true or false, while the loading and unloading finish over later frames, so a test asks first,
 * then calls Run, then looks at the result. The callbacks and FloorSwitched listeners write to
 * locals by reference, so those locals must live until the frames have run. Two parameterized
 * suites rewrite a floor's scene text before Start, to cover a save migration and floors that
 * offer no venue to call back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/PlayerPrefs.h"
#include "tests/core/floors/FloorsFixture.h"

using namespace engine;

namespace {

using floors_test::FloorsTest;

TEST_F(FloorsTest, SwitchLoadsTheTargetUnloadsTheOldOneAndReports) {
    Start({{"DefaultSpawnIndex", "0"}});
    ASSERT_EQ(gm->activeFloorIndex(), 0);
    EXPECT_EQ(LoadedFloorScenes(), 1);
    std::vector<std::pair<int, int>> switched;
    gm->FloorSwitched.Add([&](int from, int to) { switched.emplace_back(from, to); });
    int callbacks = 0;

    EXPECT_TRUE(gm->SwitchFloor(1, 1, [&] { ++callbacks; }));
    // This check and the next come before any frame has run: hiding the player and counting the
    // event belong to the SwitchFloor call itself, not to the end of the load.
    EXPECT_FALSE(player->activeSelf()) << "the player hides while the floors change";
    EXPECT_EQ(analytics->Count("Switch_Floor_1"), 1);
    Run(0.2f);

    EXPECT_EQ(switched, (std::vector<std::pair<int, int>>{{0, 1}}));
    // A caller's callback can run several times for one switch, here three times, so it must
    // tolerate repeats. FloorSwitched, by contrast, is raised once.
    EXPECT_EQ(callbacks, 3) << "once per venue of the new mall";
    EXPECT_EQ(gm->activeFloorIndex(), 1);
    EXPECT_EQ(LoadedFloorScenes(), 1);
    EXPECT_EQ(LoadedFloorEntries(), 1);
    // Stops the test on null, because the next check dereferences the mall.
    ASSERT_NE(gm->CurrentMall(), nullptr);
    EXPECT_EQ(gm->CurrentMall()->Id(), "SecondMall");
    EXPECT_EQ(gm->InitialMall(), nullptr) << "floor 0 is unloaded";
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), (Vec3{20, 0, 0}));
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "FloorB");
}

// A refused switch must leave no trace: it returns false, raises no event, keeps the floor and
// leaves the player visible. The indices 3 and -1 lie just outside the valid range 0 to 2, and 0
// is the floor already active.
TEST_F(FloorsTest, SwitchToTheActiveFloorOrPastTheListIsRefused) {
    Start();
    int switched = 0;
    gm->FloorSwitched.Add([&](int, int) { ++switched; });
    // Start has logged its own lines by now; clearing them ties the checks below to the refused
    // calls.
    log.clear();
    EXPECT_FALSE(gm->SwitchFloor(0, 0, [] {}));
    EXPECT_FALSE(gm->SwitchFloor(3, 0, [] {}));
    EXPECT_FALSE(gm->SwitchFloor(-1, 0, [] {}));
    Run(0.2f);
    EXPECT_EQ(switched, 0);
    EXPECT_TRUE(HasLine("[FLOORS] Floor 0 is the active floor: switch refused"));
    EXPECT_TRUE(HasLine("[FLOORS] No floor 3 to switch to"));
    EXPECT_TRUE(HasLine("[FLOORS] No floor -1 to switch to"));
    EXPECT_EQ(LoadedFloorScenes(), 1);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(analytics->Count("Switch_Floor_0"), 0);
}

// One load at a time: while floor 2 loads, a repeat of the same request is refused just like a
// request for another floor. The first switch still completes, which the single event and active
// index 2 show.
TEST_F(FloorsTest, ASecondLoadWhileLoadingIsRefused) {
    Start();
    int switched = 0;
    gm->FloorSwitched.Add([&](int, int) { ++switched; });
    log.clear();
    EXPECT_TRUE(gm->SwitchFloor(2, 0, [] {}));
    EXPECT_FALSE(gm->SwitchFloor(2, 0, [] {}));
    EXPECT_FALSE(gm->SwitchFloor(1, 0, [] {}));
    int loads = 0;
    // Asks the floor entry directly instead of going through SwitchFloor, so the entry needs a
    // guard of its own. The refused load drops its callback, which is why loads stays 0.
    gm->floors()->Item(2).LoadFloor([&] { ++loads; });
    Run(0.2f);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(CountLines("[FLOORS] A floor is still loading: switch to floor 2 refused"), 1);
    EXPECT_EQ(CountLines("[FLOORS] A floor is still loading: switch to floor 1 refused"), 1);
    EXPECT_TRUE(HasLine("[FLOORS] Floor FloorC is loading already: load refused"));
    EXPECT_EQ(CountLines("[FLOORS] Loading: FloorC"), 1);
    EXPECT_EQ(gm->activeFloorIndex(), 2);
    EXPECT_EQ(LoadedFloorScenes(), 1);
}

// Covers the later phase of a switch, when the old floor is being unloaded. A request made then is
// refused without calling its callback or counting an event, and the running switch from 0 to 1
// finishes undisturbed.
TEST_F(FloorsTest, ASwitchWhileTheOldFloorUnloadsIsRefused) {
    Start();
    std::vector<std::pair<int, int>> switched;
    gm->FloorSwitched.Add([&](int from, int to) { switched.emplace_back(from, to); });
    int first = 0, second = 0;
    ASSERT_TRUE(gm->SwitchFloor(1, 0, [&] { ++first; }));
    // Steps frame by frame to stop inside the short unloading phase, which a fixed Run could
    // overshoot. The limit of 30 frames ends the loop if that phase never comes, and the assertion
    // below then reports it.
    for (int i = 0; i < 30 && !gm->floors()->Item(0).IsUnloading(); ++i) Step();
    ASSERT_TRUE(gm->floors()->Item(0).IsUnloading());
    log.clear();

    EXPECT_FALSE(gm->SwitchFloor(2, 0, [&] { ++second; }));
    EXPECT_TRUE(HasLine("[FLOORS] A floor is still unloading: switch to floor 2 refused"));
    Run(0.2f);
    EXPECT_EQ(first, 3) << "the first caller hears back, once per venue of floor 1";
    EXPECT_EQ(second, 0);
    EXPECT_EQ(switched, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(gm->activeFloorIndex(), 1);
    EXPECT_EQ(LoadedFloorScenes(), 1);
    EXPECT_EQ(analytics->Count("Switch_Floor_2"), 0);
}

// Starting from floor 0, the list gives the switches 0 to 1, 1 to 2, 2 to 0, 0 to 2 and 2 to 1.
// Neighbouring targets must differ, since a switch to the active floor is refused.
TEST_F(FloorsTest, SwitchingBackAndForthKeepsOneFloor) {
    Start();
    for (int target : {1, 2, 0, 2, 1}) {
        gm->SwitchFloor(target, 0, [] {});
        // Each switch has to finish before the next request, which would otherwise be refused as
        // still loading or unloading.
        Run(0.2f);
        EXPECT_EQ(gm->activeFloorIndex(), target);
        EXPECT_EQ(LoadedFloorScenes(), 1) << "after switching to " << target;
        EXPECT_EQ(LoadedFloorEntries(), 1);
    }
}

// Contrasts two ways to bring the same floor back: unloading and loading it keeps the player's
// position, while ReloadFloor puts the player at spawn point 0.
TEST_F(FloorsTest, UnloadAndLoadTheActiveFloorAgain) {
    Start();
    // Differs from the spawn point at (1, 0, 1), so the position checks can tell a kept position
    // from a respawn.
    Vec3 where{4, 0, 4};
    player->transform().setPosition(where);
    int unloaded = 0, loaded = 0;
    gm->UnloadActiveFloor([&] { ++unloaded; });
    Run(0.2f);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(LoadedFloorScenes(), 0);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(gm->CurrentMall(), nullptr);
    gm->LoadLastActiveFloor([&] { ++loaded; });
    Run(0.2f);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(LoadedFloorScenes(), 1);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), where) << "the player stays where it was";

    gm->ReloadFloor();
    Run(0.3f);
    EXPECT_EQ(LoadedFloorScenes(), 1);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), (Vec3{1, 0, 1})) << "spawn point 0";
}

TEST_F(FloorsTest, SwitchSavesTheOldMallAndRestartsInactiveIncome) {
    Start();
    Mall* first = gm->CurrentMall();
    ASSERT_NE(first, nullptr);
    // The cast reaches the test shop's save counter; it gives null if the shop is absent or of
    // another type.
    auto* market = dynamic_cast<floors_test::TestShop*>(first->GetShopById("Market"));
    ASSERT_NE(market, nullptr);
    log.clear();
    gm->SwitchFloor(1, 0, [] {});
    // Must be read before Run. The save happens inside SwitchFloor, while the old floor still
    // exists, and once floor 0 is unloaded this pointer no longer refers to a live shop.
    EXPECT_EQ(market->saves, 1);
    Run(0.2f);
    // Passive earnings start for floor 0, which has just become inactive, and not for floor 1,
    // where the player now is.
    EXPECT_FALSE(LinesStartingWith("[PASSIVE] Passive earnings floor0").empty());
    EXPECT_TRUE(LinesStartingWith("[PASSIVE] Passive earnings floor1").empty());
}

}  // namespace

namespace {

// Holds both forms of the coffee venue under one mall: the old construction object, active, and
// the new shop, inactive. The migration swaps which one is active and finds them by these names,
// as the test does.
const char* kCoffeeFloor = R"({"objects": [
  {"name": "MallA", "components": [{"type": "Mall", "_id": "FirstMall"}],
   "children": [
     {"name": "Corridor_CoffeeShop_Construction"},
     {"name": "Coffee_Shop_v2", "active": false, "components": [{"type": "TestShop", "id": "CoffeeShop"}]}]}]})";

struct MigrationCase {
    const char* name;
    bool oldCoffeeShop;  // "CoffeeShop_ExtraMoney" stored
    bool migrated;       // "migration-to-1.9.1" stored
    // Expected outcome: the old object hidden, the new shop shown and both log lines written.
    bool switched;
};

class CoffeeMigrationTest : public FloorsTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(CoffeeMigrationTest, RunsOnceWhenTheOldShopIsSaved) {
    const MigrationCase c = GetParam();
    // The scene and the stored keys must be in place before Start, which loads the floor and runs
    // the migration.
    resources.WriteScene("FloorA", kCoffeeFloor);
    if (c.oldCoffeeShop) PlayerPrefs::SetInt("CoffeeShop_ExtraMoney", 5);
    if (c.migrated) PlayerPrefs::SetInt("migration-to-1.9.1", 1);
    Start();
    Mall* mall = gm->InitialMall();
    ASSERT_NE(mall, nullptr);
    EXPECT_EQ(mall->transform().Find("Corridor_CoffeeShop_Construction")->gameObject().activeSelf(), !c.switched);
    EXPECT_EQ(mall->transform().Find("Coffee_Shop_v2")->gameObject().activeSelf(), c.switched);
    EXPECT_EQ(HasLine("[SEQ] Detected coffee shop"), c.switched);
    EXPECT_EQ(HasLine("[SEQ] Switched coffee shop"), c.switched);
    // Expected in all three cases. A save without the old shop is marked as migrated too, so a
    // later start takes the already migrated path.
    EXPECT_EQ(PlayerPrefs::GetInt("migration-to-1.9.1", 0), 1);
    // The mall sets up after the migration, so the shown venue is one of its venues.
    auto* coffee = dynamic_cast<floors_test::TestShop*>(mall->GetShopById("CoffeeShop"));
    // A shop left inactive is not among the mall's venues, so the lookup gives null unless the
    // switch took place.
    EXPECT_EQ(coffee != nullptr, c.switched);
    if (coffee) {
        EXPECT_EQ(coffee->setups, 1);
    }
}

// The switch needs the old shop's key present and the migration key absent, so of these cases the
// first alone expects it. The lambda turns the name field into the test name, which GoogleTest
// requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Saves, CoffeeMigrationTest,
                         ::testing::Values(MigrationCase{"OldShopSwitches", true, false, true},
                                           MigrationCase{"NoOldShopNothingToSwitch", false, false, false},
                                           MigrationCase{"AlreadyMigrated", true, true, false}),
                         [](const ::testing::TestParamInfo<MigrationCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A started switch calls back once even where no venue can: a floor without a mall, a floor that fails to load.
struct NoVenueCase {
    const char* scene;
    int active;    // the floor the switch ends on
    int switched;  // FloorSwitched raised
};

class SwitchCallbackTest : public FloorsTest, public ::testing::WithParamInterface<NoVenueCase> {};

TEST_P(SwitchCallbackTest, AStartedSwitchAlwaysCallsBack) {
    const NoVenueCase c = GetParam();
    resources.WriteScene("FloorC", c.scene);
    Start();
    int callbacks = 0, switched = 0;
    gm->FloorSwitched.Add([&](int, int) { ++switched; });
    // True means that the switch started, not that it will succeed: the broken scene is accepted
    // here as well, and its failure shows up during the load.
    ASSERT_TRUE(gm->SwitchFloor(2, 0, [&] { ++callbacks; }));
    Run(0.2f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(switched, c.switched);
    EXPECT_EQ(gm->activeFloorIndex(), c.active);
    EXPECT_EQ(LoadedFloorScenes(), 1);
    EXPECT_TRUE(player->activeSelf());
}

// The first scene is valid but has no mall, so the switch ends on floor 2 and raises its event.
// The second cannot be parsed, so floor 0 stays active, no event is raised and the player is shown
// again. Both give one callback.
INSTANTIATE_TEST_SUITE_P(Floors, SwitchCallbackTest,
                         ::testing::Values(NoVenueCase{R"({"objects": [{"name": "Hall"}]})", 2, 1},
                                           NoVenueCase{"{broken", 0, 0}));

}  // namespace
