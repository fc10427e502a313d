// Surfaces built for the same agents that touch, overlap or are linked walk as one mesh.
#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

using namespace engine;
using namespace navtest;

namespace {

class JoinedSurfacesTest : public ::testing::Test {
protected:
    World world;
    int meshes() { return world.system<NavigationSystem>().meshCount(); }
};

// A 20 m mall floor around the origin and a venue floor beside it, its centre `venueX` along x.
struct TouchCase {
    const char* name;
    float venueX;  // 15: edge to edge at x = 10; 13: 3 m of overlap
};

class TouchingTest : public JoinedSurfacesTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchingTest, PathsAndAgentsCrossFromTheMallOntoTheVenue) {
    Floor mall({0, 0, 0}, 20, "Mall");
    Floor venue({GetParam().venueX, 0, 0}, 10, "Venue");
    mall.Build();
    venue.Build();
    EXPECT_EQ(meshes(), 1);
    const Vec3 inVenue{GetParam().venueX + 3, 0, 1};

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, inVenue, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_LT(Dist2D(path.corners.back(), inVenue), 0.05f);
    ASSERT_TRUE(NavMesh::CalculatePath(inVenue, {-6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination(inVenue));
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->pathPending() && !agent->hasPath(); }));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(Dist2D(agent->transform().position(), inVenue), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchingTest, ::testing::Values(TouchCase{"EdgeToEdge", 15}, TouchCase{"Overlapping", 13}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoinedSurfacesTest, SurfacesApartOrOnAnotherLevelStaySeparate) {
    Floor mall({0, 0, 0}, 20, "Mall");
    Floor far({40, 0, 0}, 10, "Far");
    Floor above({0, 6, 0}, 10, "Above");
    mall.Build();
    far.Build();
    above.Build();
    EXPECT_EQ(meshes(), 3);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {40, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(JoinedSurfacesTest, SurfacesJoinedOnlyByALinkFormOnePath) {
    Floor mall({0, 0, 0}, 20, "Mall");      // x from -10 to 10
    Floor venue({16, 0, 0}, 6, "Venue");    // x from 13 to 19: a 3 m gap
    mall.Build();
    venue.Build();
    NavMeshPath path;
    const Vec3 inVenue{17, 0, 0};
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, inVenue, NavMesh::AllAreas, path) &&
                 path.status == NavMeshPathStatus::PathComplete)
        << "nothing joins them yet";

    venue.Link({-7, 0, 0}, {-2, 0, 0});  // the venue's own door across the gap, x from 9 to 14 (local to the venue)
    venue.Build();
    EXPECT_EQ(meshes(), 1);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, inVenue, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    NavMeshAgent* agent = AddAgent({0, 0, 0});
    agent->SetDestination(inVenue);
    bool crossed = false;
    ASSERT_TRUE(StepUntil(world, [&] {
        crossed = crossed || agent->isOnOffMeshLink();
        return !agent->pathPending() && !agent->hasPath();
    }));
    EXPECT_TRUE(crossed);
    EXPECT_LT(Dist2D(agent->transform().position(), inVenue), 0.05f);
}

TEST_F(JoinedSurfacesTest, RebuildingOrDisablingOneSurfaceRemakesTheJointMesh) {
    Floor mall({0, 0, 0}, 20, "Mall");
    Floor venue({15, 0, 0}, 10, "Venue");
    mall.Build();
    venue.Build();
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    agent->SetDestination({6, 0, 0});
    world.Step(kDt);
    ASSERT_TRUE(agent->hasPath());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 0}, {17, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    venue.Box({14, 1, 0}, {2, 2, 4}, NavMesh::NotWalkableArea);
    venue.Build();
    EXPECT_EQ(meshes(), 1);
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 0}, {17, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners.size(), 2u) << "around the venue's new block";
    EXPECT_TRUE(agent->hasPath()) << "the walk on the mall goes on over the remade mesh";

    venue.surface->setEnabled(false);  // the venue going away
    EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 0}, {17, 0, 0}, NavMesh::AllAreas, path) &&
                 path.status == NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->hasPath(); }));
    EXPECT_LT(Dist2D(agent->transform().position(), {6, 0, 0}), 0.05f);
}

// A floor switch as one frame makes it: the new floor's surface comes where the old one lies, and the
// old one goes, before anything looks. What is in use after is the new floor alone, with the agent on it.
TEST_F(JoinedSurfacesTest, ASurfaceReplacedWithinAFrameLeavesOnlyTheNewMesh) {
    Floor old({0, 0, 0}, 20, "OldFloor");
    old.Build();
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    world.Step(kDt);
    ASSERT_TRUE(agent->isOnNavMesh());

    Floor fresh({0, 0, 0}, 20, "NewFloor");
    fresh.Box({0, 1, 0}, {0.4f, 2, 22}, NavMesh::NotWalkableArea);  // a wall across the whole floor
    fresh.Build();
    old.surface->setEnabled(false);
    EXPECT_EQ(meshes(), 1);
    EXPECT_TRUE(agent->isOnNavMesh()) << "placed again on the new floor";
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "the old floor's open ground is gone";

    agent->SetDestination({6, 0, 0});
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->pathPending() && !agent->hasPath(); }));
    EXPECT_LT(agent->transform().position().x, 0.f);
}

// Two meshes over the same ground for agents of different sizes: a 1 m gap in a wall lets the small
// ones through only. An agent plans on the mesh it stands on, not on whichever mesh lies first there.
TEST_F(JoinedSurfacesTest, AnAgentPlansOnItsOwnMesh) {
    auto walls = [](Floor& f) {
        f.Box({5, 1, -5.25f}, {0.4f, 2, 9.5f}, NavMesh::NotWalkableArea);
        f.Box({5, 1, 5.25f}, {0.4f, 2, 9.5f}, NavMesh::NotWalkableArea);
    };
    Floor small({5, 0, 0}, 10, "SmallAgents");  // x from 0 to 10
    small.surface->agentRadius = 0.3f;
    walls(small);
    small.Build();
    Floor large({0, 0, 0}, 20, "LargeAgents");  // x from -10 to 10
    large.surface->agentRadius = 0.6f;
    walls(large);
    large.Build();
    ASSERT_EQ(meshes(), 2);

    NavMeshAgent* agent = AddAgent({-5, 0, 0});  // only the large agents' mesh is here
    agent->radius = 0.6f;
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->SetDestination({3, 0, 0});  // where both meshes lie
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->pathPending() && !agent->hasPath(); }));

    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "the gap is too narrow on the agent's mesh";
    EXPECT_LT(path.corners.back().x, 5.f);
    ASSERT_TRUE(NavMesh::CalculatePath({3, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "the small agents' mesh, first at that point";
}

}  // namespace
