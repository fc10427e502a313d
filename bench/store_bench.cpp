// Building the store window over the shipped catalogue with a long ledger: every reopening and every
// obtained offer rebuilds it, so it has to fit well inside a frame even for a player with 10,000 entries.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "store/ShopController.h"
#include "store/ShopData.h"
#include "store/ShopUI.h"

using namespace engine;

namespace {

void BM_BuildWindowWith10000Ledger(benchmark::State& state) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    const char* ids[] = {"offer-double-income", "offer-rush-pack", "offer-money-bags", "offer-daily-money-bag", "retired-offer"};
    shop::TransactionsContainer ledger;
    for (int i = 0; i < 10000; ++i) ledger.allTransactions.push_back({ids[i % 5], DateTime::MinValue});
    PlayerPrefs::SetString(shop::ShopData::Key, shop::ShopData::ToJson(ledger));
    {
        World world;
        GameObject* go = world.CreateObject("ShopCanvas");
        RectTransform::Ensure(*go).setSizeDelta({1080, 1920});
        auto* controller = go->AddComponent<shop::ShopController>();
        controller->shopPrefab = Resources::LoadTemplate("Shop/ShopWindow");
        controller->shopConfig = Resources::Load<shop::ShopConfig>("Configs/ShopConfig");
        world.Step(1.f / 60.f);
        shop::ShopController::OpenShop(false);
        world.Step(1.f / 60.f);
        for (auto _ : state) {
            // Close and reopen: the window is destroyed and a new one built at the end of the frame.
            shop::ShopController::CloseShop(false);
            shop::ShopController::OpenShop(false);
            world.Step(1.f / 60.f);
        }
        if (shop::ShopUI::LiveCount() != 1 || shop::ShopController::data().Count() != 10000)
            state.SkipWithError("the window was not rebuilt over the whole ledger");
        Destroy(go);
        world.Step(1.f / 60.f);
    }
    Resources::UnloadAll();
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_BuildWindowWith10000Ledger)->Unit(benchmark::kMillisecond);

}  // namespace
