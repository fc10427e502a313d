// One frame of the moto ride in its authored scene: the road in its later phase (a car every 0.6 s
// at full boost, three or four on the road), the scenery scrolling, the bike steering, physics and the panels'
// canvas. The bike's collider is off so the ride never ends.
#include <benchmark/benchmark.h>

#include <memory>

#include "minigames/glide/GlideBird.h"
#include "minigames/glide/GlideGameManager.h"
#include "minigames/glide/Pipe.h"
#include "minigames/hoop/BallerGameManager.h"
#include "minigames/hoop/Timer.h"
#include "minigames/moto/MotoGameManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;

static void BM_MotoFrame(benchmark::State& state) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    world.scenes().SetBuildList({"Boot", "Game", "Moto"});
    world.scenes().LoadSceneNow("Moto");
    world.Step(1.f / 60);
    MotoGameManager* game = MotoGameManager::instance.get();
    if (!game || !game->moto) {
        state.SkipWithError("the moto scene did not load");
        return;
    }
    if (Collider* c = game->moto->GetComponent<Collider>()) c->setEnabled(false);
    game->StartGame();
    InputFeed::PointerDown({540, 900});
    world.Step(1.f / 60);
    game->_gameTimeCounter = 50;
    world.Run(10.f);  // fill the road
    float t = 0;
    for (auto _ : state) {
        t += 1.f / 60;
        InputFeed::PointerMove({540.f + 200.f * std::sin(t), 900});
        world.Step(1.f / 60);
    }
    state.counters["cars"] = static_cast<double>(game->Cars().size());
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_MotoFrame)->Unit(benchmark::kMicrosecond);

// One frame of the hoop game: an aim held and swept (the arc redrawn each frame) with a throw every
// half second, so a few balls are always in the air.
static void BM_HoopFrame(benchmark::State& state) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    world.scenes().SetBuildList({"Boot", "Game", "Hoop"});
    world.scenes().LoadSceneNow("Hoop");
    world.Step(1.f / 60);
    BallerGameManager* game = BallerGameManager::instance.get();
    if (!game) {
        state.SkipWithError("the hoop scene did not load");
        return;
    }
    game->_isGameStarted = true;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0) InputFeed::PointerDown({314, 600});
        InputFeed::PointerMove({314.f + static_cast<float>(frame % 30), 600});
        if (frame % 30 == 20) InputFeed::PointerUp({334, 600});
        if (game->timer) game->timer->SetTime(60);
        world.Step(1.f / 60);
        ++frame;
    }
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_HoopFrame)->Unit(benchmark::kMicrosecond);

// One frame of the glide game in flight: pipes coming, the ground and clouds scrolling, a flap every
// third of a second. The bird's collider is off so the run never ends.
static void BM_GlideFrame(benchmark::State& state) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    World world;
    world.scenes().SetBuildList({"Boot", "Game", "Glide"});
    world.scenes().LoadSceneNow("Glide");
    world.Step(1.f / 60);
    GlideGameManager* game = GlideGameManager::instance.get();
    if (!game || !game->glideBird) {
        state.SkipWithError("the glide scene did not load");
        return;
    }
    if (Collider2D* c = game->glideBird->GetComponent<Collider2D>()) c->setEnabled(false);
    game->StartGame();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 20 == 0) InputFeed::PointerDown({540, 1300});
        if (frame % 20 == 2) InputFeed::PointerUp({540, 1300});
        world.Step(1.f / 60);
        ++frame;
    }
    state.counters["pipes"] = static_cast<double>(world.FindObjectsOfType<Pipe>().size());
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_GlideFrame)->Unit(benchmark::kMicrosecond);
