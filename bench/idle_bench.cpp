// A floor's idle frame: 20 upgrade areas with the player standing in each (their opening routines all
// ticking) and 10 idle boxes filling, each with its label. Reported as the cost of one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "characters/player/PlayerController.h"
#include "mall/idle/IdleShop.h"
#include "mall/idle/IdleShopIndicator.h"
#include "mall/upgrades/UpgradeArea.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"

using namespace engine;

// Sets the floor up once, untimed, and then times world.Step alone, so one iteration is one frame
// of 1/60 s with every area and box updating together.
static void BM_IdleFloorFrame(benchmark::State& state) {
    // The memory store goes in before any object exists, so nothing here reaches saved
    // preferences.
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    {
        // The inner block ends the world's life before the store is removed below, so components
        // are torn down while a store is still installed.
        World world;
        GameObject* player = world.CreateObject("Player");
        player->SetActive(false);  // only its collider and controller are read
        auto* playerCollider = player->AddComponent<BoxCollider>();
        player->AddComponent<PlayerController>();

        for (int i = 0; i < 20; ++i) {
            GameObject* g = world.CreateObject("Area");
            g->transform().setPosition({static_cast<float>(i * 3), 0, 0});
            g->AddComponent<BoxCollider>()->setIsTrigger(true);
            UpgradeArea* area = g->AddComponent<UpgradeArea>();
            area->useDelayedActivate = false;
            area->_forceOpenAfter = 1e9f;  // keeps ticking for the whole run
            area->UpgradeUIProgress.Add([](float) {});
            // Entry is delivered by a direct call, so the opening starts without waiting for
            // physics to find an overlap.
            area->OnTriggerEnter(*playerCollider);
        }
        auto config = std::make_shared<IdleShopConfig>();
        config->_maxCash = 1000000;
        config->_generationRate = 2;
        for (int i = 0; i < 10; ++i) {
            GameObject* g = world.CreateObject("Box");
            IdleShop* box = g->AddComponent<IdleShop>();
            // Ids run from Box0 to Box9, while all ten boxes share one config object.
            box->_id = "Box" + std::to_string(i);
            box->_config = config;
            GameObject* label = world.CreateObject("Label", &g->transform());
            auto* indicator = label->AddComponent<IdleShopIndicator>();
            indicator->_text.reset(world.CreateObject("Amount", &label->transform())->AddComponent<Text>());
            indicator->_earningsText.reset(world.CreateObject("Caption", &label->transform())->AddComponent<Text>());
            indicator->_indicatorParent.reset(&label->transform());
            box->_indicator.reset(indicator);
            // Setup comes last, once the id, config and label are in place.
            box->Setup();
        }
        // One step outside the timed loop keeps the first frame's start-up work out of the result.
        world.Step(1.f / 60.f);
        for (auto _ : state) world.Step(1.f / 60.f);
    }
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_IdleFloorFrame)->Unit(benchmark::kMicrosecond);
