/*
 * Publishes three worker figures, each computed by a callback when the summary asks for it, and
 * keeps a list of references to the workers passed to Track.
 */
#include "characters/workers/WorkerTally.h"

#include <algorithm>

#include "characters/workers/WorkerController.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
constexpr float kEarningsWindow = 60.f;
}

WorkerTally::WorkerTally(World& world) : WorldSystem(world) {
    world.SetSummaryValue("workers.count", [this] { return Format::ToText(count()); });
    world.SetSummaryValue("workers.deliveries", [this] { return Format::ToText(deliveries_); });
    world.SetSummaryValue("workers.automatedEarnings", [] {
        GameManager* gm = GameManager::Instance();
        return Format::ToText(gm ? gm->CalculatePastEarnings(kEarningsWindow, EarningType::Automated, -1) : 0);
    });
}

WorkerTally& WorkerTally::Get() { return World::Get().system<WorkerTally>(); }

void WorkerTally::Track(WorkerController& worker) {
    // References to destroyed workers are dropped on each call, so the list stays short.
    // Duplicates are not filtered: a worker tracked twice counts twice.
    std::erase_if(workers_, [](const Ref<WorkerController>& r) { return !r; });
    workers_.emplace_back(&worker);
}

int WorkerTally::count() const {
    return static_cast<int>(std::count_if(workers_.begin(), workers_.end(), [](const Ref<WorkerController>& r) {
        // A reference may have emptied since the last Track, so it is tested before use.
        return r && !r->gameObject().isTemplate();
    }));
}
