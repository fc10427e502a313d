// One frame of the moto ride in its authored scene: the road in its later phase (a car every 0.6 s
// at full boost, three or four on the road), the scenery scrolling, the bike steering, physics and the panels'
// canvas. The bike's collider is off so the ride never ends.
#include <benchmark/benchmark.h>

#include <memory>

#include "minigames/moto/MotoGameManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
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
