// A floor's meshes are spread over two frames: a surface's own build waits until its mesh is read, the
// frame in which surfaces came in ends with half of the joint mesh built, and the next frame's regroup
// finishes it. Whatever changes in between, the meshes in use are those of the surfaces as they are.
// The surfaces build on Start, as a floor's do: inside a frame, whose regroup waits for the next one.
#include <gtest/gtest.h>

#include <optional>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildCache.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavigationSystem.h"

using namespace engine;
using namespace navtest;

namespace {

const Vec3 kInMall{-6, 0, 0};
const Vec3 kInVenue{18, 0, 1};  // on the venue floor beside the mall (x 10 to 20)

bool Reaches(Vec3 from, Vec3 to) {
    NavMeshPath path;
    return NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path) && path.status == NavMeshPathStatus::PathComplete &&
           Dist2D(path.corners.back(), to) < 0.05f;
}

// A floor whose surface builds at its first frame.
struct FloorOnStart : Floor {
    FloorOnStart(Vec3 origin, float size, const char* name) : Floor(origin, size, name) { surface->buildOnStart = true; }
};

class SpreadFloorBuildTest : public ::testing::Test {
protected:
    void SetUp() override { NavMeshBuildCache::Clear(); }
    void TearDown() override { NavMeshBuildCache::Clear(); }
    NavigationSystem& nav() { return world.system<NavigationSystem>(); }
    World world;
};

TEST_F(SpreadFloorBuildTest, TouchingSurfacesWalkTheirJointMeshAndNeverBuildTheirOwn) {
    FloorOnStart mall({0, 0, 0}, 20, "Mall");
    FloorOnStart venue({15, 0, 0}, 10, "Venue");
    world.Step(kDt);  // the frame the floor came in: it ends with half the joint mesh
    EXPECT_EQ(nav().preparedJointCount(), 1);
    const auto mallData = mall.surface->navMeshData();
    const auto venueData = venue.surface->navMeshData();
    ASSERT_TRUE(mallData && venueData);
    EXPECT_TRUE(mallData->buildPending());
    EXPECT_EQ(mallData->boundsMax().x, 10.f) << "the bounds count before the mesh is made";
    world.Step(kDt);  // the regroup finishes it
    EXPECT_EQ(nav().preparedJointCount(), 0);
    EXPECT_EQ(nav().meshCount(), 1);
    EXPECT_TRUE(Reaches(kInMall, kInVenue));
    EXPECT_TRUE(mallData->buildPending() && venueData->buildPending());

    // Read on its own, a surface's mesh is made then.
    EXPECT_TRUE(venueData->hasMesh());
    EXPECT_FALSE(venueData->buildPending());
}

TEST_F(SpreadFloorBuildTest, ALoneSurfaceIsHalfBuiltAtTheFrameEndAndWalkableTheNextFrame) {
    FloorOnStart mall({0, 0, 0}, 20, "Mall");
    NavMeshAgent* agent = AddAgent(kInMall);
    world.Step(kDt);
    EXPECT_TRUE(mall.surface->navMeshData()->buildPending());
    world.Step(kDt);
    EXPECT_FALSE(mall.surface->navMeshData()->buildPending());
    EXPECT_TRUE(agent->isOnNavMesh());
}

// What happens to the surfaces between the frame that prepared the joint mesh and the regroup.
struct Between {
    const char* name;
    void (*change)(Floor& mall, Floor& venue);
    int meshes;
    bool venueReached;
};

class ChangeBeforeTheRegroupTest : public SpreadFloorBuildTest, public ::testing::WithParamInterface<Between> {};

TEST_P(ChangeBeforeTheRegroupTest, TheMeshesAreThoseOfTheSurfacesAsTheyAre) {
    FloorOnStart mall({0, 0, 0}, 20, "Mall");
    FloorOnStart venue({15, 0, 0}, 10, "Venue");
    world.Step(kDt);
    ASSERT_EQ(nav().preparedJointCount(), 1);
    GetParam().change(mall, venue);
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(nav().preparedJointCount(), 0);
    EXPECT_EQ(nav().meshCount(), GetParam().meshes);
    EXPECT_TRUE(Reaches(kInMall, {0, 0, 6}));
    EXPECT_EQ(Reaches(kInMall, kInVenue), GetParam().venueReached);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeBeforeTheRegroupTest,
    ::testing::Values(
        Between{"Nothing", [](Floor&, Floor&) {}, 1, true},
        Between{"VenueDisabled", [](Floor&, Floor& v) { v.surface->setEnabled(false); }, 1, false},
        Between{"VenueDestroyed", [](Floor&, Floor& v) { Destroy(*v.root); }, 1, false},
        // Moved 20 m off and built again: two meshes, no way across.
        Between{"VenueMovedAway",
                [](Floor&, Floor& v) {
                    v.root->transform().setPosition({20, 0, 0});
                    v.Build();
                },
                2, false},
        // A wall across the venue's middle, built again: the joint mesh is made anew with it.
        Between{"VenueWalledOff",
                [](Floor&, Floor& v) {
                    v.Box({15, 1, 0}, {1, 2, 10}, NavMesh::NotWalkableArea);
                    v.Build();
                },
                1, false},
        // The same wall through an update of the venue's data in place, which runs before the regroup.
        Between{"VenueWalledOffInPlace",
                [](Floor&, Floor& v) {
                    v.Box({15, 1, 0}, {1, 2, 10}, NavMesh::NotWalkableArea);
                    v.surface->UpdateNavMesh(v.surface->navMeshData());
                },
                1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpreadFloorBuildTest, AnUpdateInPlaceTakesOverADeferredBuild) {
    FloorOnStart mall({0, 0, 0}, 20, "Mall");
    world.Step(kDt);  // half built
    const std::shared_ptr<NavMeshData> data = mall.surface->navMeshData();
    ASSERT_TRUE(data && data->buildPending());
    mall.Box({4, 1, 0}, {1, 2, 20}, NavMesh::NotWalkableArea);  // a wall from edge to edge
    auto op = mall.surface->UpdateNavMesh(data);
    ASSERT_TRUE(StepUntil(world, [&] { return op->isDone(); }));
    EXPECT_FALSE(op->failed());
    EXPECT_FALSE(data->buildPending());
    EXPECT_TRUE(Reaches(kInMall, {-2, 0, 5}));
    EXPECT_FALSE(Reaches(kInMall, {7, 0, 0})) << "the wall of the update stands";
}

TEST(SpreadFloorBuildRestartTest, AWorldGoneMidSpreadLeavesTheNextOneItsMeshes) {
    NavMeshBuildCache::Clear();
    std::optional<World> first;
    first.emplace();
    {
        FloorOnStart mall({0, 0, 0}, 20, "Mall");
        FloorOnStart venue({15, 0, 0}, 10, "Venue");
        first->Step(kDt);
        ASSERT_EQ(first->system<NavigationSystem>().preparedJointCount(), 1);
        first->Step(kDt);  // built: the next world finds the joint mesh in the cache
        FloorOnStart later({0, 0, 30}, 20, "Later");
        first->Step(kDt);
        ASSERT_EQ(first->system<NavigationSystem>().preparedJointCount(), 0) << "a lone surface is prepared in its data";
        ASSERT_TRUE(later.surface->navMeshData()->buildPending());
    }
    first.reset();  // a restart while a mesh is half built

    World second;
    FloorOnStart mall({0, 0, 0}, 20, "Mall");
    FloorOnStart venue({15, 0, 0}, 10, "Venue");
    NavMeshAgent* agent = AddAgent(kInMall);
    ASSERT_TRUE(StepUntil(second, [&] { return agent->isOnNavMesh(); }));
    ASSERT_TRUE(agent->SetDestination(kInVenue));
    ASSERT_TRUE(StepUntil(second, [&] { return !agent->pathPending() && !agent->hasPath(); }));
    EXPECT_LT(Dist2D(agent->transform().position(), kInVenue), 0.05f);
    NavMeshBuildCache::Clear();
}

}  // namespace
