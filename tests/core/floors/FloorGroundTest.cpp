// The shipped floor scenes: a character dropped above a spawn point lands on the floor and stays there.
#include <gtest/gtest.h>

#include <string>

#include "core/floors/Mall.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

class FloorGroundTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testsupport::UseProjectLayers();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    }
    World world;
};

TEST_P(FloorGroundTest, ACharacterAboveTheSpawnPointStandsOnTheFloorAfterASecondOfFalling) {
    ASSERT_NE(world.scenes().LoadSceneNow(GetParam()), nullptr);
    Mall* mall = nullptr;
    for (GameObject* root : world.scenes().GetSceneByName(GetParam())->GetRootGameObjects())
        if (!mall) mall = root->GetComponentInChildren<Mall>();
    ASSERT_NE(mall, nullptr);
    ASSERT_GT(mall->SpawnPointCount(), 0);

    // The ground is solid and on the floor layer, so what lands on it knows it touched the floor.
    int floorColliders = 0;
    for (Collider* c : mall->gameObject().GetComponentsInChildren<Collider>())
        if (!c->isTrigger() && c->gameObject().layer() == LayerMask::NameToLayer("NavMeshFloor")) ++floorColliders;
    EXPECT_GE(floorColliders, 1);

    for (int i = 0; i < mall->SpawnPointCount(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 spawn = mall->GetSpawnPoint(i)->position();
        GameObject* g = world.CreateObject("Player");
        g->transform().setPosition(spawn + Vec3{0, 2, 0});
        auto* cc = g->AddComponent<CharacterController>();
        cc->setCenter({0, 1, 0});
        for (int frame = 0; frame < 60; ++frame) {
            world.Step(1.f / 60.f);
            cc->SimpleMove({});
        }
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_NEAR(g->transform().position().y, spawn.y, 0.05f);
        world.DestroyImmediate(g);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, FloorGroundTest, ::testing::Values("Floor0", "Floor1", "Floor2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
