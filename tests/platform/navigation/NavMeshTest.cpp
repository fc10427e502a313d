/*
 * Builds navigation meshes for small floors and checks paths, samples and raycasts against
 * distances worked out from the geometry. A test usually sets up a Floor in the fixture's World,
 * builds its surface and then asks the static NavMesh functions, which name no surface and answer
 * from the meshes active in the world. Block shapes and sample points are tables run through one
 * shared test body each. Updates, routines and agents move on as the world steps, so their tests
 * compare the state before and after a step. The last test creates the same components from scene
 * JSON instead of code.
 */
#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Routine.h"
#include "support/ProjectLayers.h"

using namespace engine;
using namespace navtest;

namespace {

// Whether segment a-b crosses the square |x - c.x| < h, |z - c.z| < h (seen from above).
bool CrossesSquare(Vec3 a, Vec3 b, Vec3 c, float h) {
    // Clips the segment against the four sides of the square; t0 to t1 is the part still inside,
    // as fractions of the way from a to b. For (-7, 0) to (7, 0) and h = 2.2 around the origin,
    // the x sides give t0 = 4.8 / 14 = 0.34 and t1 = 9.2 / 14 = 0.66. The z sides cut nothing, so
    // the segment crosses.
    float t0 = 0, t1 = 1;
    const float p[4] = {-(b.x - a.x), b.x - a.x, -(b.z - a.z), b.z - a.z};
    const float q[4] = {a.x - (c.x - h), (c.x + h) - a.x, a.z - (c.z - h), (c.z + h) - a.z};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so there is no crossing point and the division
        // below would be by zero. A negative q means it lies wholly outside that side.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        float t = q[i] / p[i];
        // A negative p means the segment is entering across this side, which can only raise t0. A
        // positive p means it is leaving, which can only lower t1. Once t0 passes t1, nothing is
        // left inside.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool PathCrossesSquare(const NavMeshPath& p, Vec3 c, float h) {
    // Starting at 1 pairs each corner with the one before it, and a path with no corner or just
    // one crosses nothing.
    for (size_t i = 1; i < p.corners.size(); ++i)
        if (CrossesSquare(p.corners[i - 1], p.corners[i], c, h)) return true;
    return false;
}

class NavMeshTest : public ::testing::Test {
protected:
    // Runs before each test body, so the layer names used by the tests can be looked up when
    // objects are put on them.
    void SetUp() override { testsupport::UseProjectLayers(); }
    World world;
};

// How the 4 x 4 m block in the middle of the floor is authored, and whether paths must go around it.
struct BlockCase {
    // Becomes part of the test's name, so it must be unique in the table and made of plain letters
    // and digits.
    const char* name;
    float height;
    int area;
    bool onObstacleLayer;
    int modifier;  // -1 none, else the area it overrides to; 99: ignoreFromBuild
    bool blocks;
};

class BlockTest : public NavMeshTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, PathGoesAroundOnlyWhatBlocks) {
    const BlockCase& k = GetParam();
    Floor floor;
    // A height of 0 stands for no block at all. Otherwise the box is centred at half its height,
    // so that it rests on the ground at y = 0.
    if (k.height > 0) {
        GameObject* b = floor.Box({0, k.height / 2, 0}, {4, k.height, 4}, k.area);
        if (k.onObstacleLayer) b->setLayer(LayerMask::NameToLayer("NavMeshObstacle"));
        if (k.modifier == 99) b->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
        else if (k.modifier >= 0) {
            auto* m = b->AddComponent<NavMeshModifier>();
            m->overrideArea = true;
            m->area = k.modifier;
        }
    }
    floor.Build();
    NavMeshPath path;
    // The ends lie 0.3 m off the centre line, so the way past the block on the positive z side is
    // the shorter one.
    ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 0.3f}, {7, 0, 0.3f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(path.corners.front().x, -7, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 7, 0.05f);
    EXPECT_NEAR(path.corners.back().y, 0, 0.02f) << "on the ground";
    if (k.blocks) {
        EXPECT_GT(path.corners.size(), 2u);
        // Around the block and off it (by the agent radius, less where the mesh rounds the corners).
        EXPECT_FALSE(PathCrossesSquare(path, {0, 0, 0}, 2.2f));
        // The straight way is 14 m. Passing the corners of the block at 0.5 m, through (-2.5, 2.5)
        // and (2.5, 2.5), takes about 5 + 5 + 5 = 15 m. The bound of 14.5 leaves room for corners
        // the mesh cuts.
        EXPECT_GT(PathLength(path.corners), 14.5f);
    } else {
        // A step that can be walked over must not add a corner: the path stays one straight line
        // from x = -7 to x = 7.
        EXPECT_EQ(path.corners.size(), 2u);
        EXPECT_NEAR(PathLength(path.corners), 14.f, 0.05f);
    }
}

// The 0.1 m boxes are low enough to walk over, so they block only through their area, layer or
// modifier. The 2 m box blocks by its height even though its area is walkable. Where a modifier
// and the obstacle layer disagree, the modifier wins.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockTest, ::testing::Values(
    BlockCase{"NoBlock", 0, 0, false, -1, false},
    BlockCase{"LowWalkableStep", 0.1f, 0, false, -1, false},
    BlockCase{"LowNotWalkableArea", 0.1f, NavMesh::NotWalkableArea, false, -1, true},
    BlockCase{"LowOnObstacleLayer", 0.1f, 0, true, -1, true},
    BlockCase{"TallWalkableBox", 2.f, 0, false, -1, true},
    BlockCase{"ModifierOverridesObstacleLayer", 0.1f, 0, true, NavMesh::WalkableArea, false},
    BlockCase{"ModifierMakesObstacle", 0.1f, 0, false, NavMesh::NotWalkableArea, true},
    BlockCase{"IgnoredTallBox", 2.f, 0, false, 99, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SampleCase {
    const char* name;
    Vec3 source;
    float radius;
    int areaMask;
    bool found;
    Vec3 expected;  // when found
};

class SampleTest : public NavMeshTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleTest, FindsTheClosestPointWithinTheRadius) {
    const SampleCase& k = GetParam();
    Floor floor;  // ground from -10 to 10; agents keep 0.5 m off the rim
    floor.Build();
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(k.source, hit, k.radius, k.areaMask), k.found);
    EXPECT_EQ(hit.hit, k.found);
    if (k.found) {
        // The sideways tolerance is wider than the vertical one because the rim of the mesh
        // follows the build cells and not the exact 0.5 m inset.
        EXPECT_NEAR(hit.position.x, k.expected.x, 0.2f);
        EXPECT_NEAR(hit.position.y, k.expected.y, 0.1f);
        EXPECT_NEAR(hit.position.z, k.expected.z, 0.2f);
        EXPECT_NEAR(hit.distance, Vec3::Distance(k.source, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, k.radius);
        // The hit reports its area as a bit, in the same form as the area masks passed to queries,
        // and not as an area index.
        EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
    } else {
        // A miss is marked by an infinite distance; the position is not checked, as it has no
        // meaning then.
        EXPECT_TRUE(std::isinf(hit.distance));
    }
}

// The floor ends at x = 10 and its mesh at about 9.5, so a point at x = 11.5 is 2 m away: inside a
// radius of 3, outside one of 1.5. Height counts in the same way, so 3 m above the ground is out
// of reach for a radius of 2.
INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, ::testing::Values(
    SampleCase{"OnTheGround", {3, 0, 2}, 0.5f, NavMesh::AllAreas, true, {3, 0, 2}},
    SampleCase{"AboveWithinRadius", {3, 1, 2}, 1.5f, NavMesh::AllAreas, true, {3, 0, 2}},
    SampleCase{"AboveOutOfRadius", {3, 3, 2}, 2.f, NavMesh::AllAreas, false, {}},
    SampleCase{"BesideTheFloorWithinRadius", {11.5f, 0, 0}, 3.f, NavMesh::AllAreas, true, {9.5f, 0, 0}},
    SampleCase{"BesideTheFloorOutOfRadius", {11.5f, 0, 0}, 1.5f, NavMesh::AllAreas, false, {}},
    SampleCase{"AreaMaskWithoutWalkable", {3, 0, 2}, 1.f, 1 << NavMesh::JumpArea, false, {}},
    SampleCase{"ZeroRadius", {3, 0, 2}, 0.f, NavMesh::AllAreas, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, RaycastStopsAtTheObstacleRim) {
    Floor floor;
    floor.Box({0, 1, 0}, {4, 2, 4}, NavMesh::NotWalkableArea);
    floor.Build();
    NavMeshHit hit;
    // Raycast returns true when something stops the ray, so true here means the target was not
    // reached.
    EXPECT_TRUE(NavMesh::Raycast({-6, 0, 0}, {6, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    // The block's face is at x = -2 and the mesh ends an agent radius of 0.5 before it. The normal
    // points back towards the start of the ray.
    EXPECT_NEAR(hit.position.x, -2.5f, 0.25f);
    EXPECT_NEAR(hit.normal.x, -1.f, 0.1f);
    // At z = 4 the ray passes the block, whose cut-out reaches only to about z = 2.5. With nothing
    // in the way, the hit position is the end of the ray.
    EXPECT_FALSE(NavMesh::Raycast({-6, 0, 4}, {6, 0, 4}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 6, 1e-3f);
}

TEST_F(NavMeshTest, AsyncUpdateTakesEffectInALaterFrame) {
    Floor floor;
    floor.Build();
    std::shared_ptr<NavMeshData> data = floor.surface->navMeshData();
    const uint64_t before = data->version();
    // Added after the first build, so the current mesh knows nothing of this box until the update
    // is done.
    floor.Box({0, 1, 0}, {4, 2, 4});

    auto op = floor.surface->UpdateNavMesh(data);
    ASSERT_TRUE(op);
    int completedAt = -1;
    // Records the frame in which the operation reports completion, to be compared below with the
    // frame of the step.
    op->completed.Add([&](NavMeshBuildOperation&) { completedAt = Time::frameCount(); });
    NavMeshPath path;
    NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::AllAreas, path);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(path.corners.size(), 2u) << "the old mesh stays until the update is done";

    const int startFrame = Time::frameCount();
    world.Step(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(completedAt, startFrame + 1);
    EXPECT_EQ(floor.surface->navMeshData(), data) << "the update writes into the kept data";
    // The data object stays the same through an update, so a higher version is what tells a holder
    // of the pointer that the mesh has changed.
    EXPECT_GT(data->version(), before);
    NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::AllAreas, path);
    EXPECT_GT(path.corners.size(), 2u);
}

// Waits for a build operation in a routine. op must be set before Wait is started, and resumedAt
// stays -1 until the routine has resumed.
struct Waiter : Component {
    std::shared_ptr<NavMeshBuildOperation> op;
    int resumedAt = -1;
    Routine Wait() {
        co_await WaitFor(op);
        resumedAt = Time::frameCount();
    }
};

TEST_F(NavMeshTest, RoutineWaitsForTheUpdate) {
    Floor floor;
    floor.Build();
    auto* w = floor.root->AddComponent<Waiter>();
    w->op = floor.surface->UpdateNavMesh(floor.surface->navMeshData());
    const int startFrame = Time::frameCount();
    w->StartRoutine(w->Wait());
    EXPECT_EQ(w->resumedAt, -1);
    world.Step(kDt);
    EXPECT_EQ(w->resumedAt, startFrame + 1);
}

TEST_F(NavMeshTest, QueriesUseEverySurfaceUntilItIsDisabled) {
    Floor a({0, 0, 0}, 20, "FloorA");
    // The floors are 100 m apart and the searches reach 1 m, so a hit near one floor can only come
    // from that floor's own mesh.
    Floor b({100, 5, 0}, 20, "FloorB");
    a.Build();
    b.Build();
    EXPECT_EQ(world.system<NavigationSystem>().meshCount(), 2);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({100, 5.5f, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 5, 0.1f);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({95, 5, 0}, {105, 5, 0}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {100, 5, 0}, NavMesh::AllAreas, path)) << "no path between floors";

    b.root->SetActive(false);  // its floor going away
    EXPECT_FALSE(NavMesh::SamplePosition({100, 5.5f, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1, NavMesh::AllAreas));
    // The test does not call Build again: making the object active is enough for its mesh to
    // answer once more.
    b.root->SetActive(true);
    EXPECT_TRUE(NavMesh::SamplePosition({100, 5.5f, 0}, hit, 1, NavMesh::AllAreas));
    Destroy(b.root);
    world.Step(kDt);
    EXPECT_EQ(world.system<NavigationSystem>().meshCount(), 1);
}

TEST_F(NavMeshTest, DataRebuiltDirectlyIsPickedUpByQueriesAndAgents) {
    Floor floor;
    floor.Build();
    NavMeshAgent* agent = AddAgent({-6, 0, 0});
    agent->SetDestination({6, 0, 0});
    // Lets the agent plan straight through the middle before the box stands there, so its path is
    // out of date after the rebuild.
    world.Step(kDt);
    floor.Box({0, 1, 0}, {4, 2, 4});
    // Builds into the surface's data without going through the surface. Queries and the agent have
    // to notice the new mesh by themselves.
    ASSERT_TRUE(NavMeshBuilder::Build(floor.surface->CollectSources(), *floor.surface->navMeshData()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 0}, {7, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_GT(path.corners.size(), 2u);
    EXPECT_TRUE(agent->hasPath()) << "planned again on the new mesh";
    ASSERT_TRUE(StepUntil(world, [&] { return !agent->hasPath(); }));
    EXPECT_LT(Dist2D(agent->transform().position(), {6, 0, 0}), 0.01f);
}

TEST_F(NavMeshTest, OutOfRangeSettingsFallBackWithAWarning) {
    Floor floor;
    floor.surface->voxelSize = -1;
    floor.surface->agentHeight = 0;
    LogCapture log;
    NavMeshBuildSettings s = floor.surface->GetBuildSettings();
    // The two bad values fall back differently: the voxel size of -1 becomes a cell size of 0,
    // which the build below still accepts, and the agent height of 0 becomes 2. Each gives one log
    // line, counted before Build so that only the lines from GetBuildSettings are in the capture.
    EXPECT_EQ(s.cellSize, 0.f);
    EXPECT_EQ(s.agentHeight, 2.f);
    EXPECT_EQ(log.lines().size(), 2u);
    floor.Build();
    EXPECT_GT(floor.surface->navMeshData()->polygonCount(), 0);
}

TEST_F(NavMeshTest, SixtyMetreFloorFitsOneTile) {
    Floor floor({0, 0, 0}, 60);
    // The boxes stand in a row from x = -25 to x = 24.5, across the way between the two far
    // corners. Centres 5.5 m apart and boxes 1 m wide leave gaps of 4.5 m, wide enough for an
    // agent to pass.
    for (int i = 0; i < 10; ++i) floor.Box({-25.f + 5.5f * i, 0.5f, 10}, {1, 1, 1}, NavMesh::NotWalkableArea);
    floor.Build();
    ASSERT_TRUE(floor.surface->navMeshData()->hasMesh());
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-28, 0, -28}, {28, 0, 28}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, SceneFilesAuthorTheNavigationComponents) {
    const json entry = json::parse(R"({
        "name": "Floor", "id": "floor",
        "components": [{"type": "NavMeshSurface", "collectObjects": "Children", "agentRadius": 0.4, "buildOnStart": true}],
        "children": [
            {"name": "Ground", "position": [0, -0.1, 0],
             "components": [{"type": "NavMeshSourceShape", "size": [20, 0.2, 20]}]},
            {"name": "Crate", "position": [0, 0.5, 0], "layer": "NavMeshObstacle",
             "components": [{"type": "NavMeshSourceShape", "size": [2, 1, 2]}]},
            {"name": "Pad", "id": "pad", "position": [5, 0, 5]},
            {"name": "Door", "components": [{"type": "OffMeshLink", "endTransform": "pad", "startPoint": [-5, 0, 5],
                                             "biDirectional": false, "activated": true}]},
            {"name": "Walker", "position": [-5, 0, -5],
             "components": [{"type": "NavMeshAgent", "speed": 2, "autoTraverseOffMeshLink": false,
                             "obstacleAvoidanceType": "LowQualityObstacleAvoidance"}]}
        ]})");
    LoadContext ctx;
    ctx.file = "inline";
    GameObject* root = nullptr;
    {
        // Reading and Finish both run under the hold. It ends with this scope, so it is released
        // before runCreation is called.
        World::LifecycleHold hold(world);
        ObjectReader reader(world.nodeFactory(), ctx);
        root = reader.Read(entry, nullptr);
        reader.Finish();
    }
    world.runCreation(*root);
    world.Step(kDt);  // Start builds the surface
    auto* surface = root->GetComponent<NavMeshSurface>();
    ASSERT_TRUE(surface->navMeshData());
    // 0.4 differs from the radius of 0.5 seen on the other floors, so this shows that the value in
    // the JSON reached the build.
    EXPECT_EQ(surface->navMeshData()->settings().agentRadius, 0.4f);
    // The link runs from its start point at (-5, 0, 5) to the pad at (5, 0, 5), so the count also
    // depends on the "pad" id having been resolved to that object.
    EXPECT_EQ(surface->navMeshData()->offMeshLinkCount(), 1);
    auto* agent = root->transform().Find("Walker")->gameObject().GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent->speed, 2.f);
    EXPECT_FALSE(agent->autoTraverseOffMeshLink);
    EXPECT_EQ(agent->obstacleAvoidanceType, ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    EXPECT_TRUE(agent->isOnNavMesh()) << "placed once the surface was built";
    NavMeshHit hit;
    // The crate reaches 1 m from the origin and the agent radius adds 0.4, so the nearest ground
    // mesh is about 1.4 m away. The top of the crate is 1 m up, also beyond the 0.5 m search.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas)) << "the crate is an obstacle";
}

}  // namespace
