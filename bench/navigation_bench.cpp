// Navigation costs: building a floor's mesh, and one frame of a crowd walking it; the crowd's cost per
// agent as it grows at one density (the floor grows with it), and whether it stays apart: "overlaps" is
// the pairs of agents closer than 90 % of their radii per frame, "longestOverlap" the most frames one pair
// stayed so.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "CrowdOverlap.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuildCache.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

// A 60 x 60 m floor with 100 obstacles of 0.6-1.6 m on a jittered grid, some turned.
NavMeshSurface* BuildFloor(std::mt19937& rng) {
    GameObject* root = GameObject::Create("Floor");
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->collectObjects = CollectObjects::Children;
    auto box = [&](const char* name, Vec3 pos, Vec3 size, float yaw, int area) {
        GameObject* g = GameObject::Create(name, &root->transform());
        g->transform().setPosition(pos);
        g->transform().setEulerAngles({0, yaw, 0});
        auto* s = g->AddComponent<NavMeshSourceShape>();
        s->size = size;
        s->area = area;
    };
    box("Ground", {0, -0.1f, 0}, {60, 0.2f, 60}, 0, 0);
    std::uniform_real_distribution<float> jitter(-1.f, 1.f), extent(0.6f, 1.6f), yaw(0, 90);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            box("Obstacle", {-27.f + 6.f * i + jitter(rng), 0.5f, -27.f + 6.f * j + jitter(rng)},
                {extent(rng), 1, extent(rng)}, (i + j) % 3 == 0 ? yaw(rng) : 0.f, 1);
    return surface;
}

// A whole Recast build: the cache of built tiles is emptied first, and reading the mesh runs the build
// that the surface leaves for later.
void BM_BuildFloorWith100Obstacles(benchmark::State& state) {
    World world;
    std::mt19937 rng(7);
    NavMeshSurface* surface = BuildFloor(rng);
    for (auto _ : state) {
        NavMeshBuildCache::Clear();
        surface->BuildNavMesh();
        benchmark::DoNotOptimize(surface->navMeshData()->hasMesh());
    }
    state.counters["polygons"] = surface->navMeshData()->polygonCount();
}
BENCHMARK(BM_BuildFloorWith100Obstacles)->Unit(benchmark::kMillisecond);

// The same floor built again unchanged (a venue's second build, a floor visited again): the tile comes
// from the cache.
void BM_RebuildUnchangedFloor(benchmark::State& state) {
    World world;
    std::mt19937 rng(7);
    NavMeshSurface* surface = BuildFloor(rng);
    surface->BuildNavMesh();
    benchmark::DoNotOptimize(surface->navMeshData()->hasMesh());
    for (auto _ : state) {
        surface->BuildNavMesh();
        benchmark::DoNotOptimize(surface->navMeshData()->hasMesh());
    }
    NavMeshBuildCache::Clear();
}
BENCHMARK(BM_RebuildUnchangedFloor)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWalkingAgents(benchmark::State& state) {
    World world;
    std::mt19937 rng(11);
    BuildFloor(rng)->BuildNavMesh();
    std::uniform_real_distribution<float> coord(-28.f, 28.f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* g = GameObject::Create("Agent");
        g->transform().setPosition({coord(rng), 0, coord(rng)});
        auto* a = g->AddComponent<NavMeshAgent>();
        a->autoTraverseOffMeshLink = false;
        agents.push_back(a);
    }
    auto retarget = [&] {
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && !a->hasPath()) a->SetDestination({coord(rng), 0, coord(rng)});
    };
    for (int i = 0; i < 30; ++i) {  // everyone under way
        retarget();
        world.Step(1.f / 60.f);
    }
    for (auto _ : state) {
        retarget();
        world.Step(1.f / 60.f);
    }
    int walking = 0;
    for (NavMeshAgent* a : agents) walking += a->hasPath() ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_FrameWithWalkingAgents)->Arg(200)->Unit(benchmark::kMicrosecond);

// A square floor of `side` metres with a 1 m obstacle every 6 m.
void BuildOpenFloor(float side) {
    GameObject* root = GameObject::Create("Floor");
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->collectObjects = CollectObjects::Children;
    auto box = [&](Vec3 pos, Vec3 size, int area) {
        GameObject* g = GameObject::Create("Box", &root->transform());
        g->transform().setPosition(pos);
        auto* s = g->AddComponent<NavMeshSourceShape>();
        s->size = size;
        s->area = area;
    };
    box({0, -0.1f, 0}, {side, 0.2f, side}, 0);
    const int cells = static_cast<int>(side / 6.f);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            box({-side / 2 + 3.f + 6.f * i, 0.5f, -side / 2 + 3.f + 6.f * j}, {1, 1, 1}, 1);
    surface->BuildNavMesh();
}

// One agent per 6 m^2, customer-sized, each walking to a new random point when it arrives.
void BM_CrowdAtEqualDensity(benchmark::State& state) {
    constexpr float kAreaPerAgent = 6.f;
    const int n = static_cast<int>(state.range(0));
    const float side = std::sqrt(static_cast<float>(n) * kAreaPerAgent);
    World world;
    BuildOpenFloor(side);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-side / 2 + 1, side / 2 - 1);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject* g = GameObject::Create("Agent");
        g->transform().setPosition({coord(rng), 0, coord(rng)});
        auto* a = g->AddComponent<NavMeshAgent>();
        a->radius = 0.35f;
        a->speed = 2.5f;
        a->acceleration = 12.f;
        a->obstacleAvoidanceType = static_cast<ObstacleAvoidanceType>(state.range(1));
        agents.push_back(a);
    }
    auto retarget = [&] {
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && !a->hasPath()) a->SetDestination({coord(rng), 0, coord(rng)});
    };
    for (int i = 0; i < 60; ++i) {
        retarget();
        world.Step(1.f / 60.f);
    }
    for (auto _ : state) {
        retarget();
        world.Step(1.f / 60.f);
    }
    CrowdOverlap overlap;
    for (int i = 0; i < 300; ++i) {
        retarget();
        world.Step(1.f / 60.f);
        overlap.Sample(agents);
    }
    state.counters["agents"] = n;
    state.counters["perAgent"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["overlaps"] = overlap.pairsPerFrame();
    state.counters["longestOverlap"] = overlap.longestRun();
}
// Second argument: the agents' avoidance quality (1 low ... 4 high).
BENCHMARK(BM_CrowdAtEqualDensity)
    ->ArgsProduct({{150, 300, 600}, {1, 4}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
