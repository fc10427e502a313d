// A floor unloaded while one of its zones holds the player's capsule off (a site's advertisement area,
// its collider authored off, holds from its first frame under the tutorial): the capsule keeps nothing of
// the zone that went, and neither side touches the other when the game goes with a hold running.
#include <gtest/gtest.h>

#include "mall/upgrades/UpgradeArea.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "tests/core/floors/FloorsFixture.h"

using namespace engine;

namespace {

using floors_test::FloorsTest;

const char* kFloorWithAdArea = R"({"objects": [
  {"name": "MallA", "components": [{"type": "Mall", "_id": "FirstMall", "_playerSpawnPoints": ["a0"]}],
   "children": [
     {"name": "Market", "components": [{"type": "TestShop", "id": "Market"}]},
     {"name": "AdArea", "position": [1, 0, 1],
      "components": [{"type": "BoxCollider", "enabled": false, "isTrigger": true, "size": [2, 2, 2]},
                     {"type": "UpgradeArea"}]},
     {"name": "Spawn0", "id": "a0", "position": [1, 0, 1]}]}]})";

class FloorUnloadHoldTest : public FloorsTest {
protected:
    void StartOnAdArea() {
        resources.WriteScene("FloorA", kFloorWithAdArea);
        Start({{"ShowTutorial", "true"}}, [this](GameManager&) {
            capsule = player->AddComponent<CharacterController>();
            capsule->setRadius(0.4f);
            capsule->setHeight(1.8f);
        });
    }
    Collider* AdAreaCollider() {
        Mall* mall = gm->CurrentMall();
        if (!mall) return nullptr;
        for (UpgradeArea* area : mall->GetComponentsInChildren<UpgradeArea>()) return area->GetComponent<Collider>();
        return nullptr;
    }
    bool Switch(int floor) {
        const bool started = gm->SwitchFloor(floor, 0, [] {});
        Run(0.3f);
        return started && gm->activeFloorIndex() == floor;
    }
    CharacterController* capsule = nullptr;
};

TEST_F(FloorUnloadHoldTest, TheCapsuleForgetsAZoneWhoseFloorUnloadsMidHold) {
    StartOnAdArea();
    Collider* area = AdAreaCollider();
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(area->enabled());
    ASSERT_TRUE(Physics::GetIgnoreCollision(*area, *capsule)) << "the tutorial's hold is not running";

    ASSERT_TRUE(Switch(1));
    EXPECT_EQ(capsule->ignoredCount(), 0u) << "the capsule still lists the unloaded floor's zone";
    ASSERT_TRUE(Switch(0));
    EXPECT_EQ(capsule->ignoredCount(), 0u) << "floor 0's new area was loaded with the player far off";
}

// The game torn down on the floor while the hold runs.
TEST_F(FloorUnloadHoldTest, TheGameGoesMidHold) {
    StartOnAdArea();
    Collider* area = AdAreaCollider();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*area, *capsule));
}

// The player object itself going while the zone still holds it off leaves the zone clean.
TEST_F(FloorUnloadHoldTest, ThePlayerGoingMidHoldLeavesTheZoneClean) {
    StartOnAdArea();
    Collider* area = AdAreaCollider();
    ASSERT_NE(area, nullptr);
    Destroy(player);
    Run(0.1f);
    EXPECT_EQ(area->ignoredCount(), 0u);
}

}  // namespace
