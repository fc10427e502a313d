// One frame of the tutorial's bread-crumb trail at 200 dots: laying the pooled dots along the line,
// their falloff near the player, and the pulse over them. The pool is filled before timing.
#include <benchmark/benchmark.h>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "progression/tutorial/TutorialBreadCrumbs.h"

using namespace engine;

static void BM_BreadCrumbTrail200Dots(benchmark::State& state) {
    World world;
    auto* crumbs = world.CreateObject("Crumbs")->AddComponent<TutorialBreadCrumbs>();
    crumbs->_nodeDistance = 0.2f;
    crumbs->_scaleDownThreshold = 1.5f;
    crumbs->_scaleFallOffCurve = AnimationCurve::Linear(0, 0, 1, 1);
    crumbs->Toggle(true);
    // 39.6 units at 0.2 apart: the far end, 198 dots between and the player end.
    crumbs->SetCorners({0, 0, 0}, {0, 0, 39.65f});
    crumbs->SetPulseCursor(0.5f);
    crumbs->PlaceDots({0, 0, 0});
    float sway = 0;
    for (auto _ : state) {
        sway = sway > 0.1f ? 0 : sway + 0.001f;  // the player drifts a little each frame
        crumbs->PlaceDots({sway, 0, 0});
        benchmark::DoNotOptimize(crumbs->VisibleDots());
    }
    state.counters["dots"] = crumbs->VisibleDots();
}
BENCHMARK(BM_BreadCrumbTrail200Dots);
