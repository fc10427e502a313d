#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "platform/navigation/NavCrowd.h"

using engine::NavCrowd;
using engine::Vec3;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kRadius = 0.35f;
constexpr float kRange = 8 * kRadius;

int Add(NavCrowd& crowd, Vec3 p, float range = kRange, float radius = kRadius) {
    const float pos[3] = {p.x, p.y, p.z};
    return crowd.add(pos, radius, 2.f, 20.f, range, nullptr);
}

Vec3 At(const NavCrowd& crowd, int i) {
    const float* p = crowd.agent(i).npos;
    return {p[0], p[1], p[2]};
}

// The nearest six others within `range` on the same level (within half their heights), nearest first,
// found by looking at everyone.
std::vector<int> Nearest(const std::vector<Vec3>& at, int self, float range) {
    std::vector<std::pair<float, int>> d;
    for (int j = 0; j < static_cast<int>(at.size()); ++j) {
        const float dx = at[self].x - at[j].x, dz = at[self].z - at[j].z;
        if (j == self || std::fabs(at[self].y - at[j].y) >= 2.f || dx * dx + dz * dz > range * range) continue;
        d.push_back({dx * dx + dz * dz, j});
    }
    std::sort(d.begin(), d.end());
    std::vector<int> out;
    for (size_t k = 0; k < d.size() && k < NavCrowd::kMaxNeighbours; ++k) out.push_back(d[k].second);
    return out;
}

std::vector<int> Listed(const NavCrowd& crowd, int i) {
    std::vector<int> out;
    for (int k = 0; k < crowd.agent(i).nneis; ++k) out.push_back(crowd.agent(i).neis[k].idx);
    return out;
}

struct Layout {
    const char* name;
    std::vector<Vec3> at;
};

std::vector<Layout> Layouts() {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> packed(-1.5f, 1.5f), wide(-100.f, 100.f), step(0.f, 1.f);
    Layout dense{"sixty agents in 3 x 3 m", {}}, line{"a long line and one far off", {}}, floors{"two floors", {}};
    for (int i = 0; i < 60; ++i) dense.at.push_back({packed(rng), 0, packed(rng)});
    for (int i = 0; i < 80; ++i) line.at.push_back({wide(rng), 0, step(rng)});
    line.at.push_back({5000.f, 0, 5000.f});
    for (int i = 0; i < 40; ++i) floors.at.push_back({packed(rng), i % 2 ? 5.f : 0.f, packed(rng)});
    return {dense, line, floors};
}

// However packed or spread the crowd, each agent lists exactly its nearest neighbours, as they stood
// when the update began.
TEST(NavCrowdTest, ListsTheNearestNeighboursWithinRange) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        NavCrowd crowd(static_cast<int>(layout.at.size()));
        for (Vec3 p : layout.at) Add(crowd, p);
        crowd.update(kDt);
        for (int i = 0; i < static_cast<int>(layout.at.size()); ++i) ASSERT_EQ(Listed(crowd, i), Nearest(layout.at, i, kRange)) << i;
    }
}

// One that will stand lists only the ones it may touch; walking after all, it gets the list a walker
// would have had from that update, though everyone has moved since.
TEST(NavCrowdTest, AStandingAgentListsWhomItMayTouchUntilItWalks) {
    const std::vector<Vec3> at = Layouts()[0].at;
    NavCrowd crowd(static_cast<int>(at.size()));
    for (Vec3 p : at) Add(crowd, p);
    for (int i = 0; i < static_cast<int>(at.size()); ++i) crowd.agent(i).steers = false;
    crowd.requestVelocity(0, {1, 0, 0});
    crowd.update(kDt);
    for (int i = 0; i < static_cast<int>(at.size()); ++i)
        ASSERT_EQ(Listed(crowd, i), Nearest(at, i, 2 * kRadius)) << i;
    crowd.agent(0).npos[0] += 1.f;  // moved on since
    crowd.listFully(0);
    EXPECT_EQ(Listed(crowd, 0), Nearest(at, 0, kRange));
    crowd.listFully(0);
    EXPECT_EQ(Listed(crowd, 0), Nearest(at, 0, kRange)) << "a second call changes nothing";
}

TEST(NavCrowdTest, RemovedAgentsAreGoneAndTheirPlaceIsTaken) {
    NavCrowd crowd(2);
    Add(crowd, {0, 0, 0});
    Add(crowd, {1, 0, 0});
    EXPECT_EQ(Add(crowd, {2, 0, 0}), -1) << "full";
    crowd.update(kDt);
    ASSERT_EQ(Listed(crowd, 1), std::vector<int>{0});
    crowd.remove(0);
    EXPECT_EQ(crowd.find(0), nullptr);
    EXPECT_EQ(Add(crowd, {5, 0, 0}), 0);
    EXPECT_EQ(crowd.agent(0).nneis, 0) << "a newcomer has no neighbours before an update";
    crowd.update(kDt);
    EXPECT_TRUE(Listed(crowd, 1).empty()) << "the newcomer stands out of range";
}

// It turns to the velocity asked for no faster than its acceleration lets it.
TEST(NavCrowdTest, VelocityChangesWithinTheAcceleration) {
    NavCrowd crowd(1);
    Add(crowd, {0, 0, 0});
    crowd.requestVelocity(0, {4, 0, 0});
    crowd.update(0.1f);
    EXPECT_NEAR(crowd.agent(0).vel[0], 2.f, 1e-5f) << "20 m/s2 for 0.1 s";
    EXPECT_NEAR(At(crowd, 0).x, 0.2f, 1e-5f);
    crowd.update(0.1f);
    crowd.update(0.1f);
    EXPECT_NEAR(crowd.agent(0).vel[0], 4.f, 1e-5f) << "and no further";
}

// Overlapping agents part along the line between them, each by the same amount; agents standing on one
// another part to opposite sides of their heading.
TEST(NavCrowdTest, OverlappingAgentsArePushedApart) {
    NavCrowd crowd(4);
    Add(crowd, {0, 0, 0});
    Add(crowd, {0.3f, 0, 0});
    Add(crowd, {10, 0, 0});
    Add(crowd, {10, 0, 0});
    crowd.requestVelocity(2, {0, 0, 1e-3f});
    crowd.requestVelocity(3, {0, 0, 1e-3f});
    crowd.update(kDt);
    EXPECT_GT(At(crowd, 1).x - At(crowd, 0).x, 0.5f);
    EXPECT_NEAR(At(crowd, 0).x + At(crowd, 1).x, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(At(crowd, 0).z, 0.f);
    const float side2 = At(crowd, 2).x - 10.f, side3 = At(crowd, 3).x - 10.f;
    EXPECT_LT(side2 * side3, 0.f) << side2 << " " << side3;
}

}  // namespace
