// The shipped floor scenes: a character dropped above a spawn point lands on the floor and stays there,
// and one driven at any edge of the ground stops at it instead of walking off.
#include <gtest/gtest.h>

#include <string>

#include "core/floors/GroundEdges.h"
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
    Mall* LoadFloor() {
        if (!world.scenes().LoadSceneNow(GetParam())) return nullptr;
        for (GameObject* root : world.scenes().GetSceneByName(GetParam())->GetRootGameObjects())
            if (Mall* mall = root->GetComponentInChildren<Mall>()) return mall;
        return nullptr;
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

TEST_P(FloorGroundTest, ACharacterDrivenAtEachEdgeStopsOnTheGround) {
    Mall* mall = LoadFloor();
    ASSERT_NE(mall, nullptr);
    GroundEdges* edges = mall->gameObject().GetComponentInChildren<GroundEdges>();
    ASSERT_NE(edges, nullptr) << "the ground has no edges";
    GroundEdges::Extent e;
    ASSERT_TRUE(edges->GroundExtent(e));
    EXPECT_EQ(edges->WallCount(), 4);

    const float midX = (e.minX + e.maxX) / 2, midZ = (e.minZ + e.maxZ) / 2;
    struct Case {
        const char* edge;
        Vec3 start, direction;
    };
    // Each start is 2 m inside an edge's middle; nothing stands that close to an edge.
    const Case cases[] = {{"north", {midX, e.top, e.maxZ - 2}, {0, 0, 1}},
                          {"south", {midX, e.top, e.minZ + 2}, {0, 0, -1}},
                          {"east", {e.maxX - 2, e.top, midZ}, {1, 0, 0}},
                          {"west", {e.minX + 2, e.top, midZ}, {-1, 0, 0}},
                          {"north-east corner", {e.maxX - 2, e.top, e.maxZ - 2}, Vec3{1, 0, 1}.normalized()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        GameObject* g = world.CreateObject("Player");
        g->transform().setPosition(c.start);
        auto* cc = g->AddComponent<CharacterController>();
        cc->setRadius(0.4f);
        cc->setHeight(1.8f);
        cc->setCenter({0, 0.9f, 0});
        // Three seconds at a sprint cover 18 m: far past the edge without the walls.
        for (int frame = 0; frame < 180; ++frame) {
            world.Step(1.f / 60.f);
            cc->SimpleMove(c.direction * 6.f);
        }
        const Vec3 p = g->transform().position();
        EXPECT_GE(p.y, e.top - 0.05f);
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_GE(p.x, e.minX);
        EXPECT_LE(p.x, e.maxX);
        EXPECT_GE(p.z, e.minZ);
        EXPECT_LE(p.z, e.maxZ);
        // It got to the edge: the wall stopped it, nothing before.
        const float reached = Vec3::Dot(p - c.start, c.direction);
        EXPECT_GT(reached, 1.f);
        world.DestroyImmediate(g);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, FloorGroundTest, ::testing::Values("Floor0", "Floor1", "Floor2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
