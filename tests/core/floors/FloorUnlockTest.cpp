/*
 * Checks how a floor entry decides that it is unlocked, with no mall or game manager running. The
 * tests start the services, fill a FloorEntry by hand, feed its formula through
 * QuestsController::SetData and choose the goal through a remote value. The decision has a side
 * effect, a stored "floor-<id>-unlocked" key that outlives the progress behind it, so rows and ids
 * must be kept from leaking into one another.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/PlayerPrefs.h"
#include "tests/core/floors/FloorsFixture.h"

using namespace engine;
using floors_test::FloorsTest;

namespace {

struct UnlockCase {
    const char* label;
    // Outranks both other conditions: with 9 shops against a goal of 5, or with a stored record,
    // the floor is still expected to be locked.
    bool underConstruction;
    bool recorded;    // "floor-<id>-unlocked" stored before
    int shopCount;    // the counter the formula reads
    bool altGoals;    // "UseAltFloorUnlocks"
    bool unlocked;
};

TEST_F(FloorsTest, UnlockRule) {
    StartServices();
    const UnlockCase cases[] = {
        {"under construction, goal reached", true, false, 9, false, false},
        {"under construction, recorded", true, true, 9, false, false},
        {"recorded, progress below", false, true, 0, false, true},
        {"goal reached", false, false, 5, false, true},
        {"below the goal", false, false, 4, false, false},
        {"alternative goal reached", false, false, 3, true, true},
        {"below the alternative goal", false, false, 2, true, false},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one floor id, so a record left by "goal reached" would otherwise unlock
        // "below the goal" right after it.
        PlayerPrefs::DeleteAll();
        remote->values["UseAltFloorUnlocks"] = c.altGoals ? "true" : "false";
        QuestsController::SetData("shopCount", c.shopCount);
        GameManager::FloorEntry floor;
        floor.floorId = "upper";
        floor.unlockFormula = "shopCount";
        floor._unlockGoal = 5;
        floor._altUnlockGoal = 3;
        floor.underConstruction = c.underConstruction;
        if (c.recorded) PlayerPrefs::SetInt("floor-upper-unlocked", 1);
        EXPECT_EQ(floor.GetUnlockProgress(), c.shopCount);
        // The goal is inclusive: 5 shops meet 5 and 4 do not, while under the alternative goal 3
        // meet 3 and 2 do not.
        EXPECT_EQ(floor.IsUnlocked(), c.unlocked);
        // An unlock is recorded; a locked floor records nothing.
        EXPECT_EQ(PlayerPrefs::HasKey("floor-upper-unlocked"), c.unlocked || c.recorded);
    }
}

TEST_F(FloorsTest, AnUnlockIsKeptWhenTheProgressDrops) {
    StartServices();
    GameManager::FloorEntry floor;
    floor.floorId = "second";
    floor.unlockFormula = "shopCount * 2";
    floor._unlockGoal = 6;
    // 3 * 2 = 6 meets the goal and stores the record; later 1 * 2 = 2 falls short, and the record
    // alone keeps the floor open.
    QuestsController::SetData("shopCount", 3);
    EXPECT_TRUE(floor.IsUnlocked());
    EXPECT_EQ(PlayerPrefs::GetInt("floor-second-unlocked", 0), 1);
    QuestsController::SetData("shopCount", 1);
    EXPECT_EQ(floor.GetUnlockProgress(), 2);
    EXPECT_TRUE(floor.IsUnlocked());
}

TEST_F(FloorsTest, UnlockTitleShowsTheGoalInForce) {
    StartServices();
    GameManager::FloorEntry floor;
    floor.unlockTitle = "Open {0} shops";
    floor._unlockGoal = 5;
    floor._altUnlockGoal = 3;
    EXPECT_EQ(floor.GetUnlockTitle(), "Open 5 shops");
    // The same entry is asked again after the switch, so the goal has to be looked up on each call
    // and not kept from the first.
    remote->values["UseAltFloorUnlocks"] = "true";
    EXPECT_EQ(floor.GetUnlockTitle(), "Open 3 shops");
    EXPECT_EQ(floor.unlockGoal(), 3);
}

TEST_F(FloorsTest, EmptyOrBrokenUnlockFormulasReadZero) {
    StartServices();
    GameManager::FloorEntry floor;
    floor.floorId = "f";
    EXPECT_EQ(floor.GetUnlockProgress(), 0);
    EXPECT_TRUE(floor.IsUnlocked()) << "a goal of 0 is met at once";
    // A new id is needed because the check above has just recorded "f" as unlocked, which would
    // hide the effect of the goal of 1.
    floor.floorId = "g";
    floor._unlockGoal = 1;
    // An unfinished expression, a division by zero and a number beyond the 32-bit int maximum of
    // 2147483647.
    for (const char* formula : {"shopCount +", "1/0", "99999999999"}) {
        floor.unlockFormula = formula;
        EXPECT_EQ(floor.GetUnlockProgress(), 0) << formula;
        EXPECT_FALSE(floor.IsUnlocked()) << formula;
    }
}

}  // namespace
