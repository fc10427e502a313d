// The pickup spot search: one ring of 50 candidates on a floor 24 x 24 m, at its cheapest (the first
// candidate is free) and at its dearest (every candidate reaches the sphere cast and is refused).
#include <benchmark/benchmark.h>

#include <optional>

#include "core/gamemanager/PickupSpotSearch.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

struct Floor {
    World world;
    Floor() {
        LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
        GameObject* root = GameObject::Create("Floor");
        auto* surface = root->AddComponent<NavMeshSurface>();
        surface->collectObjects = CollectObjects::Children;
        GameObject* ground = GameObject::Create("Ground", &root->transform());
        ground->setLayer(LayerMask::NameToLayer("NavMeshFloor"));
        auto* shape = ground->AddComponent<NavMeshSourceShape>();
        shape->size = {24, 0.1f, 24};
        auto* box = ground->AddComponent<BoxCollider>();
        box->setSize({24, 1, 24});
        box->setCenter({0, -0.5f, 0});
        surface->BuildNavMesh();
        world.Step(1.f / 60.f);
        Physics::SyncTransforms();
    }
};

void Ring(benchmark::State& state, bool refused) {
    Floor floor;
    // Refused: the floor itself counts as an obstacle, so every candidate is cast and turned down.
    const int mask = refused ? LayerMask::GetMask({"NavMeshFloor"}) : LayerMask::GetMask({"MoneyBagObstacle"});
    const std::optional<Bounds> noVenue;
    for (auto _ : state) {
        Vec3 found;
        benchmark::DoNotOptimize(pickups::SearchRing(Vec3{0, 1, 0}, 0, 50, 0.65f, noVenue, mask, {}, found));
    }
}

void BM_SpotRingFirstCandidateFree(benchmark::State& state) { Ring(state, false); }
void BM_SpotRingAllFiftyRefused(benchmark::State& state) { Ring(state, true); }
BENCHMARK(BM_SpotRingFirstCandidateFree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpotRingAllFiftyRefused)->Unit(benchmark::kMicrosecond);

}  // namespace
