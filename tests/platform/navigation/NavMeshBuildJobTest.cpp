// A navigation build gives the same tile whether it runs at once, in two halves, or comes from the
// cache; the cache answers only for an equal input.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <string>
#include <vector>

#include "NavTestScene.h"
#include "platform/navigation/NavMeshBuildCache.h"
#include "platform/navigation/NavMeshBuildJob.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/runtime/Log.h"

using namespace engine;
using namespace navtest;

namespace {

// Copies the raw bytes of the first tile that has a header, so two builds can be compared byte for
// byte. It returns an empty vector when there is no mesh or no filled tile. Two failed builds
// would therefore compare equal, so a caller has to check that its reference bytes are not empty.
std::vector<unsigned char> TileBytes(const NavMeshData& data) {
    const dtNavMesh* nav = data.mesh();
    if (!nav) return {};
    for (int i = 0; i < nav->getMaxTiles(); ++i)
        if (const dtMeshTile* t = nav->getTile(i); t && t->header) return {t->data, t->data + t->dataSize};
    return {};
}

class NavMeshBuildJobTest : public ::testing::Test {
protected:
    // The cache is reached through static calls and outlives a test, so it is emptied on both
    // sides. A tile left by another test could otherwise answer a lookup or take up room in the
    // capacity test.
    void SetUp() override { NavMeshBuildCache::Clear(); }
    void TearDown() override { NavMeshBuildCache::Clear(); }

    // A floor with an obstacle, a tilted ramp (built from its faces, not as an upright box) and a link.
    NavMeshBuildInput FloorInput() {
        Floor floor({0, 0, 0}, 20);
        floor.Box({3, 0.5f, 3}, {2, 1, 2}, NavMesh::NotWalkableArea);
        GameObject* ramp = floor.Box({-5, 0.3f, -4}, {3, 0.2f, 4});
        ramp->transform().setEulerAngles({10, 20, 0});
        floor.Link({-8, 0, 8}, {-4, 0, 8});
        return floor.surface->CollectSources();
    }
    World world;
};

TEST_F(NavMeshBuildJobTest, HalvesAndCacheHitsMakeTheTileOfAWholeBuild) {
    const NavMeshBuildInput input = FloorInput();
    NavMeshData whole;
    ASSERT_TRUE(NavMeshBuilder::Build(input, whole));
    const std::vector<unsigned char> expected = TileBytes(whole);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(whole.offMeshLinkCount(), 1);

    // The whole build above left its tile in the cache. Without this the job would find that tile,
    // and the two halves would never be run.
    NavMeshBuildCache::Clear();
    NavMeshBuildJob halves(input);
    halves.Prepare();
    EXPECT_FALSE(halves.finished()) << "the regions and the tile are left for the second half";
    NavMeshData fromHalves;
    ASSERT_TRUE(halves.Finish(fromHalves, true, nullptr));
    EXPECT_EQ(TileBytes(fromHalves), expected);

    // The cache was emptied before the halves ran, so the tile found here can only be the one they
    // stored. A hit thus also shows that a job built in halves fills the cache.
    NavMeshBuildJob cached(input);
    EXPECT_FALSE(cached.Step()) << "an input built before is done at its first stage";
    NavMeshData fromCache;
    ASSERT_TRUE(cached.Finish(fromCache, true, nullptr));
    EXPECT_EQ(TileBytes(fromCache), expected);
    EXPECT_EQ(fromCache.offMeshLinkCount(), 1);
    EXPECT_EQ(fromCache.boundsMin(), whole.boundsMin());
    EXPECT_EQ(fromCache.boundsMax(), whole.boundsMax());
    EXPECT_NE(fromCache.mesh(), whole.mesh()) << "each data owns its mesh";
}

TEST_F(NavMeshBuildJobTest, OnlyAnEqualInputIsFoundInTheCache) {
    NavMeshBuildInput input = FloorInput();
    NavMeshData first;
    ASSERT_TRUE(NavMeshBuilder::Build(input, first));
    EXPECT_NE(NavMeshBuildCache::Find(input), nullptr);

    struct Change {
        // Printed when the check fails, since all changes share one assertion.
        const char* what;
        void (*apply)(NavMeshBuildInput&);
    };
    // Each entry alters one part of the input. The millimetre case shows that corners are compared
    // without a tolerance. The indices rely on FloorInput giving at least two sources and one
    // link.
    const Change changes[] = {
        {"a corner moved by a millimetre", [](NavMeshBuildInput& in) { in.sources[1].corners[3].x += 0.001f; }},
        {"an area", [](NavMeshBuildInput& in) { in.sources[0].area = 3; }},
        {"a link end", [](NavMeshBuildInput& in) { in.links[0].end.z += 0.5f; }},
        {"one-way link", [](NavMeshBuildInput& in) { in.links[0].bidirectional = false; }},
        {"the agent radius", [](NavMeshBuildInput& in) { in.settings.agentRadius = 0.4f; }},
        {"a source fewer", [](NavMeshBuildInput& in) { in.sources.pop_back(); }},
    };
    for (const Change& c : changes) {
        // Every round starts from a fresh copy. Changes that piled up would let an earlier one
        // hide a field the cache fails to compare.
        NavMeshBuildInput changed = input;
        c.apply(changed);
        EXPECT_EQ(NavMeshBuildCache::Find(changed), nullptr) << c.what;
    }
    // The link's component is not part of the mesh: equal geometry finds the tile.
    NavMeshBuildInput otherComponent = input;
    otherComponent.links[0].link = {};
    EXPECT_NE(NavMeshBuildCache::Find(otherComponent), nullptr);

    input.sources[0].corners[0].y -= 0.5f;
    NavMeshData second;
    ASSERT_TRUE(NavMeshBuilder::Build(input, second));
    EXPECT_NE(TileBytes(second), TileBytes(first));
}

TEST_F(NavMeshBuildJobTest, TheCacheDropsTheLeastRecentlyUsedTile) {
    auto inputAt = [](float x) {
        NavMeshBuildInput in;
        in.sources.push_back(NavMeshBuildSource::Box({x, 0, 0}, {1, 1, 1}, 0));
        return in;
    };
    // The bytes are no real tile, which is enough because nothing here turns them into a mesh. All
    // entries share this one tile, so only their inputs tell them apart.
    auto tile = std::make_shared<const NavMeshBuildCache::Tile>(NavMeshBuildCache::Tile{1, 2, 3});
    for (size_t i = 0; i < NavMeshBuildCache::kCapacity; ++i) NavMeshBuildCache::Store(inputAt(float(i)), tile);
    // This lookup is part of the setup as well as a check. It makes input 0 the most recently used
    // and leaves input 1 as the oldest, so storing -1 into the full cache must drop 1 and keep 0.
    ASSERT_NE(NavMeshBuildCache::Find(inputAt(0)), nullptr);  // the oldest, used again
    NavMeshBuildCache::Store(inputAt(-1), tile);
    EXPECT_EQ(NavMeshBuildCache::size(), NavMeshBuildCache::kCapacity);
    EXPECT_NE(NavMeshBuildCache::Find(inputAt(0)), nullptr);
    EXPECT_EQ(NavMeshBuildCache::Find(inputAt(1)), nullptr) << "the least recently used went";
}

TEST_F(NavMeshBuildJobTest, InputThatCannotBuildFailsWhenTheSurfaceBuilds) {
    Floor floor({0, 0, 0}, 1000, "Huge");
    floor.surface->voxelSize = 0.05f;  // 20,000 cells a side
    LogCapture log;
    floor.Build();
    EXPECT_TRUE(log.containsSubstring("NavMeshSurface 'Huge': build failed: floor too large for the cell size"));
    const auto& data = floor.surface->navMeshData();
    // A failed build still leaves a data object on the surface, one that is neither pending nor
    // holds a mesh.
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->buildPending());
    EXPECT_FALSE(data->hasMesh());
}

}  // namespace
