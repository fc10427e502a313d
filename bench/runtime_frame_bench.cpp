// One frame of a world with 1,000 updating components and 1,000 routines waiting on timers.
#include <benchmark/benchmark.h>

#include "platform/runtime/World.h"

using namespace engine;

namespace {
// Measures a world's step under two loads: components that move their transform every frame, and
// coroutines that stay suspended on a long timer.
struct Mover : Component {
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime();
        transform().setLocalPosition({phase, 0, 0});
    }
};

struct Waiter : Component {
    int ticks = 0;
    Routine Loop() {
        while (true) {
            // At 60 steps a second this wait lasts about 60,000 frames, so the load is mostly
            // waiting, not resuming.
            co_await WaitForSeconds(1000.f);
            ++ticks;
        }
    }
    void Start() override { StartRoutine(Loop()); }
};
}  // namespace

static void BM_Frame1000Components1000Routines(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.CreateObject("m")->AddComponent<Mover>();
    for (int i = 0; i < 1000; ++i) world.CreateObject("w")->AddComponent<Waiter>();
    // Keeps first-frame work out of the timing.
    world.Step(1.f / 60.f);
    for (auto _ : state) world.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame1000Components1000Routines)->Unit(benchmark::kMicrosecond);
