// A player that gets off the floor despite its edges is put back at the current floor's spawn point
// nearest to where it fell, and says so once.
#include <gtest/gtest.h>

#include "characters/player/PlayerController.h"
#include "tests/core/floors/FloorsFixture.h"

using namespace engine;
using namespace floors_test;

namespace {

class FallBackTest : public FloorsTest {
protected:
    void SetUp() override {
        Start();
        player->AddComponent<PlayerController>();
        Run(0.1f);
    }
    Vec3 At() const { return player->transform().position(); }
};

TEST_F(FallBackTest, AFallenPlayerIsPutBackAtTheNearestSpawnPointOfTheFloor) {
    player->transform().setPosition({5, -2.5f, 5});
    log.clear();
    Run(0.05f);
    // FloorA's spawn points are (1, 0, 1) and (2, 0, 2): the second is nearer.
    EXPECT_EQ(At(), (Vec3{2, 0, 2}));
    EXPECT_EQ(log.count("[PLAYER] Fell off the floor: back at spawn point 1"), 1);
    Run(0.5f);
    EXPECT_EQ(log.count("[PLAYER] Fell off the floor: back at spawn point 1"), 1);
}

TEST_F(FallBackTest, APlayerJustBelowTheFloorIsLeftWhereItIs) {
    player->transform().setPosition({5, -1.9f, 5});
    Run(0.05f);
    EXPECT_EQ(At(), (Vec3{5, -1.9f, 5}));
    EXPECT_FALSE(log.containsSubstring("Fell off the floor"));
}

TEST_F(FallBackTest, AfterAFloorSwitchTheNewFloorsSpawnPointsAreUsed) {
    ASSERT_TRUE(gm->SwitchFloor(1, 0, [] {}));
    Run(2.f);
    ASSERT_EQ(gm->activeFloorIndex(), 1);
    player->transform().setPosition({-40, -30, 0});
    Run(0.05f);
    // FloorB's points are (10, 0, 0) and (20, 0, 0), the first facing east.
    EXPECT_EQ(At(), (Vec3{10, 0, 0}));
    EXPECT_NEAR(player->transform().forward().x, 1.f, 1e-4f);
    EXPECT_EQ(log.count("[PLAYER] Fell off the floor: back at spawn point 0"), 1);
}

}  // namespace
