// The spa's pool: one frame of 8 customers swimming laps in a walled pool (look-ahead rays, the
// 20-direction search near the walls, speed and turn blends), against the same 8 customers standing on
// the mesh, so the difference is the swim's own cost above navigation, and the pool alone. The steady
// state counts heap allocations: the swim makes none of its own; the animator's record log of the
// per-frame "Speed" float allocates now and then (about 0.1 per call).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "characters/Character.h"
#include "characters/customers/SpaCustomerController.h"
#include "characters/movement/AIMovementSystem.h"
#include "platform/anim/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/World.h"
#include "CountedAllocations.h"


using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kSwimmers = 8;
constexpr float kPoolHalf = 4.f;

struct Pool {
    World world;
    std::vector<SpaCustomerController*> customers;

    explicit Pool(int count = kSwimmers) {
        LayerMask::Define(14, "SwimObstacle");
        Random::InitState(1);
        GameObject* floor = world.CreateObject("Floor");
        auto* surface = floor->AddComponent<NavMeshSurface>();
        surface->collectObjects = CollectObjects::Children;
        GameObject* ground = world.CreateObject("Ground", &floor->transform());
        ground->transform().setPosition({0, -0.1f, 0});
        ground->AddComponent<NavMeshSourceShape>()->size = {30, 0.2f, 30};
        surface->BuildNavMesh();
        for (Vec3 side : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
            GameObject* wall = world.CreateObject("Wall");
            wall->setLayer(14);
            wall->transform().setPosition(side * kPoolHalf);
            auto* box = wall->AddComponent<BoxCollider>();
            box->setIsTrigger(true);
            box->setSize(side.x != 0 ? Vec3{0.3f, 2, 2 * kPoolHalf} : Vec3{2 * kPoolHalf, 2, 0.3f});
        }
        for (int i = 0; i < count; ++i) {
            GameObject* c = world.CreateObject("Customer");
            c->transform().setPosition({-3.f + 0.8f * static_cast<float>(i), 0, -2.f + 0.5f * static_cast<float>(i % 3)});
            auto* agent = c->AddComponent<NavMeshAgent>();
            GameObject* avatar = world.CreateObject("Avatar", &c->transform());
            auto* animator = avatar->AddComponent<Animator>();
            auto* character = c->AddComponent<Character>();
            character->animator.reset(animator);
            character->_availableAvatars.emplace_back(avatar);
            auto* movement = c->AddComponent<AIMovementSystem>();
            movement->_character.reset(character);
            movement->_agent.reset(agent);
            movement->_maxSpeed = 2.5f;
            auto* controller = c->AddComponent<SpaCustomerController>();
            controller->_character.reset(character);
            controller->_movementSystem.reset(movement);
            controller->_swimSpeed = 1.6f;
            controller->_swimObstacleLayers = 1 << 14;
            customers.push_back(controller);
        }
        world.Step(kDt);
    }
    void Swim() {
        for (SpaCustomerController* c : customers)
            c->StartRoutine(c->SwimRoutine(std::numeric_limits<float>::max(), nullptr));
    }
};

void Run(benchmark::State& state, bool swimming, int count = kSwimmers) {
    Pool pool(count);
    if (swimming) pool.Swim();
    // A few seconds first: the first random turns switch the look-ahead on, buffers reach their size.
    for (int i = 0; i < 300; ++i) pool.world.Step(kDt);
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        pool.world.Step(kDt);
        ++frames;
    }
    const long allocated = allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
    if (swimming) {
        int stillSwimming = 0;
        for (SpaCustomerController* c : pool.customers) stillSwimming += c->Swimming();
        state.counters["swimming"] = stillSwimming;
    }
}

void BM_PoolFrame8Swimmers(benchmark::State& state) { Run(state, true); }
void BM_PoolFrame8Standing(benchmark::State& state) { Run(state, false); }
// The pool alone: what a frame of the world costs and allocates without customers.
void BM_PoolFrameEmpty(benchmark::State& state) { Run(state, false, 0); }

}  // namespace

BENCHMARK(BM_PoolFrame8Swimmers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolFrame8Standing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolFrameEmpty)->Unit(benchmark::kMicrosecond);
