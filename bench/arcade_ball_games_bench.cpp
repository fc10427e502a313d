// One frame of each 3D ball game in its authored scene, mid-run. Basketball: level 2 with the hoop
// swinging, a ball in flight or rolling back while the next is placed and thrown by a swipe every
// second. Skee-ball: a ball rolled every second, up to four on the lane, the side lamps' light show on.
#include <benchmark/benchmark.h>

#include <memory>

#include "minigames/basketball/BasketballGameManager.h"
#include "minigames/basketball/BasketballTimer.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/skeeball/SkeeBall.h"
#include "minigames/skeeball/SkeeBallManager.h"
#include "platform/input/Input.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60;

// Feeds one part of a swipe (down, move, up) as the frame counter comes round.
void SwipeStep(int frame) {
    switch (frame % 60) {
        case 0: InputFeed::PointerDown({540, 300}); break;
        case 3: InputFeed::PointerMove({540, 1175}); break;
        case 6: InputFeed::PointerUp({540, 1175}); break;
        default: break;
    }
}

bool LoadScene(World& world, const char* name) {
    LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
    world.scenes().SetBuildList({"Boot", "Game", name});
    world.scenes().LoadSceneNow(name);
    world.Step(kDt);
    return bool(StartPanel::StartButtonClicked);
}
}  // namespace

static void BM_BasketballFrame(benchmark::State& state) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    BasketballGameManager* game = LoadScene(world, "Basketball") ? BasketballGameManager::instance.get() : nullptr;
    if (!game) {
        state.SkipWithError("the basketball scene did not load");
        return;
    }
    game->level = 2;
    game->_isFirstInputGiven = true;
    StartPanel::StartButtonClicked();
    world.Run(1.f);
    int frame = 0;
    for (auto _ : state) {
        SwipeStep(frame++);
        game->timer->CurrentTime = 20;  // the level never ends
        world.Step(kDt);
    }
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_BasketballFrame)->Unit(benchmark::kMicrosecond);

static void BM_SkeeballFrame(benchmark::State& state) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    SkeeBallManager* game = LoadScene(world, "Skeeball") ? world.FindObjectOfType<SkeeBallManager>() : nullptr;
    if (!game) {
        state.SkipWithError("the skee-ball scene did not load");
        return;
    }
    StartPanel::StartButtonClicked();
    world.Run(0.5f);
    game->ledAnimation = game->StartRoutine(game->LedAnimations(0));
    int frame = 0;
    for (auto _ : state) {
        SwipeStep(frame++);
        game->SetBallLeft(9);  // the run never ends
        world.Step(kDt);
    }
    state.counters["balls"] = static_cast<double>(game->LiveBalls());
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_SkeeballFrame)->Unit(benchmark::kMicrosecond);
