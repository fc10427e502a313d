// Listing a quests tab of 100 achievements: every row made from its template and set up (target: under 5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"
#include "progression/quests/QuestsController.h"
#include "ui/quests/QuestsCanvas.h"

static void BM_QuestsTabOf100Achievements(benchmark::State& state) {
    engine::Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPreferences>());
    engine::World world;
    QuestsController::Unload();
    QuestsController::SetData("p", 5);
    auto& list = QuestsController::Data().questsContainer.Achievements;
    list.clear();
    for (int i = 0; i < 100; ++i) {
        QuestDefiniton q;
        q.id = std::to_string(i);
        q.id.insert(0, "q");
        q.title = q.id;
        q.formula = "p";
        q.goal = 1 + i % 10;
        q.rewardAmount = 100;
        list.push_back(q);
    }
    QuestsCanvas::SetTutorialArrowShown(true);
    QuestsCanvas* window = QuestsCanvas::show();
    for (auto _ : state) {
        window->SetTab(0);
        world.Step(1.f / 60.f);  // the old rows go at the end of the frame
        benchmark::DoNotOptimize(window->Rows().size());
    }
    QuestsController::Unload();
    engine::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_QuestsTabOf100Achievements)->Unit(benchmark::kMillisecond);
