// One frame of each 3D arcade game in its authored scene, mid-run: whack-a-mole at its top pace (waves
// of up to three, bulbs blinking, a tap every few frames), and air hockey with the puck in play, both
// mallets moving and a drag under way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "minigames/airhockey/AirHockeyController.h"
#include "minigames/whackamole/WhackAMoleController.h"
#include "platform/input/Input.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;

static void BM_WhackAMoleFrame(benchmark::State& state) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    world.scenes().SetBuildList({"Boot", "Game", "WhackAMole"});
    world.scenes().LoadSceneNow("WhackAMole");
    world.Step(1.f / 60);
    WhackAMoleController* game = world.FindObjectOfType<WhackAMoleController>();
    if (!game) {
        state.SkipWithError("the whack-a-mole scene did not load");
        return;
    }
    game->StartGame();
    world.Run(25.f);  // full pace
    int frame = 0;
    for (auto _ : state) {
        game->mistakeCount = 0;  // the run never ends
        if (++frame % 6 == 0) InputFeed::PointerDown({540, 1100});
        else if (frame % 6 == 1) InputFeed::PointerUp({540, 1100});
        world.Step(1.f / 60);
    }
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_WhackAMoleFrame)->Unit(benchmark::kMicrosecond);

static void BM_AirHockeyFrame(benchmark::State& state) {
    // The drag casts against the table's "RayCast" layer, named by the shipped layer table.
    if (auto problem = LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR))) {
        state.SkipWithError(problem->c_str());
        return;
    }
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    world.scenes().SetBuildList({"Boot", "Game", "AirHockey"});
    world.scenes().LoadSceneNow("AirHockey");
    world.Step(1.f / 60);
    AirHockeyController* game = AirHockeyController::instance.get();
    if (!game) {
        state.SkipWithError("the air hockey scene did not load");
        return;
    }
    game->timeLimit = 1e9f;
    game->StartGame();
    InputFeed::PointerDown({540, 450});
    world.Run(1.f);
    float t = 0;
    for (auto _ : state) {
        t += 1.f / 60;
        InputFeed::PointerMove({540.f + 250.f * std::sin(t * 3), 700.f + 250.f * std::sin(t * 2)});
        world.Step(1.f / 60);
    }
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_AirHockeyFrame)->Unit(benchmark::kMicrosecond);
