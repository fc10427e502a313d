// NPC movement: one frame of 150 customers walking a floor-sized mesh from one location to the next.
// The first case is the bare navigation crowd (agents given destinations directly); the second adds
// the rig, the movement system and the NPC base on every agent. The difference is the movement
// systems' own cost per frame. Each runs a few thousand frames, many walks of every agent, so that the
// crowd's own cost evens out between the two.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "characters/Character.h"
#include "characters/movement/AIMovementSystem.h"
#include "characters/npc/AIControllerBase.h"
#include "platform/anim/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

constexpr int kNpcs = 150;
constexpr float kDt = 1.f / 60.f;

// A 60 x 60 m floor with 64 obstacles on a grid.
void BuildFloor() {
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
    box({0, -0.1f, 0}, {60, 0.2f, 60}, 0);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) box({-24.5f + 7.f * i, 0.5f, -24.5f + 7.f * j}, {1.2f, 1, 1.2f}, 1);
    surface->BuildNavMesh();
}

Vec3 RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-27.f, 27.f);
    return {d(rng), 0, d(rng)};
}

// Walks to a new location each time it arrives.
struct WanderingCustomer : AIControllerBase {
    std::mt19937* rng = nullptr;
    void OnArrivedTarget() override { _movementSystem->SetMovementLocation(RandomPoint(*rng)); }
};

void BM_Crowd150AgentsOnly(benchmark::State& state) {
    World world;
    BuildFloor();
    std::mt19937 rng(11);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kNpcs; ++i) {
        GameObject* g = GameObject::Create("Agent");
        g->transform().setPosition(RandomPoint(rng));
        auto* a = g->AddComponent<NavMeshAgent>();
        a->speed = 3.f;
        a->acceleration = 20.f;
        agents.push_back(a);
    }
    world.Step(kDt);
    for (auto* a : agents) a->SetDestination(RandomPoint(rng));
    for (auto _ : state) {
        for (auto* a : agents)
            if (!a->pathPending() && !a->hasPath()) a->SetDestination(RandomPoint(rng));
        world.Step(kDt);
    }
    state.counters["npcs"] = kNpcs;
}
BENCHMARK(BM_Crowd150AgentsOnly)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_Crowd150NpcsWithMovementSystems(benchmark::State& state) {
    World world;
    BuildFloor();
    std::mt19937 rng(11);
    std::vector<WanderingCustomer*> npcs;
    for (int i = 0; i < kNpcs; ++i) {
        GameObject* g = GameObject::Create("Customer");
        g->SetActive(false);
        g->transform().setPosition(RandomPoint(rng));
        g->AddComponent<NavMeshAgent>();
        GameObject* avatar = GameObject::Create("Avatar", &g->transform());
        avatar->AddComponent<Animator>();
        auto* character = g->AddComponent<Character>();
        character->_availableAvatars.emplace_back(avatar);
        auto* movement = g->AddComponent<AIMovementSystem>();
        movement->_character.reset(character);
        movement->_maxSpeed = 3.f;
        movement->_acceleration = 20.f;
        auto* npc = g->AddComponent<WanderingCustomer>();
        npc->_character.reset(character);
        npc->_movementSystem.reset(movement);
        npc->rng = &rng;
        g->SetActive(true);
        npcs.push_back(npc);
    }
    world.Step(kDt);
    for (auto* n : npcs) n->MovementSystem()->SetMovementLocation(RandomPoint(rng));
    for (auto _ : state) world.Step(kDt);
    state.counters["npcs"] = kNpcs;
}
BENCHMARK(BM_Crowd150NpcsWithMovementSystems)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
