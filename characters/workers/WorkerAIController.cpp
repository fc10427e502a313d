/*
 * Runs a worker that finds a workplace with room and then repeats its job steps for good. Start
 * launches SearchRoutine, which awaits WorkRoutine once a place is taken; that one awaits
 * SupplyStep or DeliverStep according to the step's type, while Update keeps the movement going.
 * The steps do not move items themselves: they walk to an interaction point, hold a clearance
 * there and watch the inventory fill or empty. Objects used across a wait are kept as Ref, because
 * they may vanish meanwhile.
 */
#include "characters/workers/WorkerAIController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/movement/AIMovementSystem.h"
#include "items/InteractionPass.h"
#include "items/InteractionPoint.h"
#include "items/JobStep.h"
#include "items/ResourceInventorySystem.h"
#include "items/ResourceRelocator.h"
#include "items/Workplace.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool workerAIControllerRegistered = RegisterComponent<WorkerAIController, Component>("WorkerAIController", [](auto& t) {
    t.field("_movementSystem", &WorkerAIController::_movementSystem);
    t.field("_inventorySystem", &WorkerAIController::_inventorySystem);
    t.field("_interactionPass", &WorkerAIController::_interactionPass);
    t.field("_workplace", &WorkerAIController::_workplace);
    t.field("_stepIndex", &WorkerAIController::_stepIndex);
});
}  // namespace

void WorkerAIController::Awake() {
    // Links set beforehand win; only the empty ones are looked up.
    if (!_movementSystem) _movementSystem.reset(GetComponent<AIMovementSystem>());
    if (!_inventorySystem) _inventorySystem.reset(GetComponentInChildren<ResourceInventorySystem>(true));
    if (!_interactionPass) _interactionPass.reset(GetComponent<InteractionPass>());
}

void WorkerAIController::Start() { StartRoutine(SearchRoutine()); }

void WorkerAIController::Update() {
    if (AIMovementSystem* movement = _movementSystem.get()) movement->Move();
}

Workplace* WorkerAIController::FindWorkplace() {
    std::vector<Workplace*> places = FindObjectsOfType<Workplace>();
    // A stable sort, so places of equal priority keep the order in which they were found.
    std::stable_sort(places.begin(), places.end(),
                     [](const Workplace* a, const Workplace* b) { return a->Priority() < b->Priority(); });
    for (Workplace* place : places) {
        // Entries of workers that are gone are dropped before counting, or they would fill places
        // for good: with a capacity of 2, one live and one dead entry leave a free place.
        std::erase_if(place->Workers(), [](const Ref<Component>& w) { return !w; });
        if (static_cast<int>(place->Workers().size()) < place->WorkerCapacity()) return place;
    }
    return nullptr;
}

Routine WorkerAIController::SearchRoutine() {
    // A workplace already set skips the search, and with it the entry in Workers.
    while (!_workplace) {
        if (Workplace* place = FindWorkplace()) {
            _workplace.reset(place);
            // No wait lies between FindWorkplace and this entry, so another worker's search cannot
            // take the last place in between.
            place->Workers().emplace_back(this);
            break;
        }
        co_await WaitForSeconds(SearchInterval);
    }
    co_await WorkRoutine();
}

Routine WorkerAIController::WorkRoutine() {
    while (true) {
        Workplace* place = _workplace.get();
        // A workplace gone or without steps leaves nothing to do; the worker waits rather than spin.
        if (!place || place->Steps().empty()) {
            co_await EndOfFrame();
            continue;
        }
        std::vector<JobStep>& steps = place->Steps();
        const int count = static_cast<int>(steps.size());
        // Wraps the index into 0 to count - 1 whatever it was, since the field can be set from
        // outside and the list may have shrunk: with 3 steps, -1 becomes 2 and 4 becomes 1.
        _stepIndex = ((_stepIndex % count) + count) % count;
        const JobStep& step = steps[static_cast<size_t>(_stepIndex)];
        // Copied out of the step, whose reference must not be used after the waits below, when the
        // list may have changed.
        const Ref<ResourceRelocator> target = step._targetRelocator;
        if (step.StepType() == StepTypes::SupplyResource) co_await SupplyStep(target);
        else co_await DeliverStep(target);
        _stepIndex = (_stepIndex + 1) % count;
        co_await EndOfFrame();
    }
}

bool WorkerAIController::InventoryEmpty() const {
    const ResourceInventorySystem* inventory = _inventorySystem.get();
    return !inventory || inventory->GetAll().empty();
}

bool WorkerAIController::InventoryFull() const {
    const ResourceInventorySystem* inventory = _inventorySystem.get();
    // A grid not built yet has no space but is not full either.
    return inventory && inventory->GridReady() && inventory->AvailableSpace() <= 0;
}

Routine WorkerAIController::WaitUntilEmpty() {
    while (!InventoryEmpty()) co_await NextFrame();
}

Routine WorkerAIController::WaitUntilFull() {
    while (!InventoryFull()) co_await NextFrame();
}

ResourceRelocator* WorkerAIController::NearestRelocator(InteractionTypeEnum type, int minFreeSpace) const {
    const Vec3 at = transform().position();
    ResourceRelocator* best = nullptr;
    float bestDistance = 0.f;
    for (ResourceRelocator* r : FindObjectsOfType<ResourceRelocator>()) {
        if (!r->CanWorkerUseAsInventory() || r->InteractionType() != type) continue;
        // The comparison is strict: asked for 5, a relocator with exactly 5 free is passed over
        // and one with 6 qualifies. The default of -1 skips the test.
        if (minFreeSpace >= 0 && !(r->Inventory() && r->Inventory()->AvailableSpace() > minFreeSpace)) continue;
        // Example: 10 is kept against a later 9.5, as -0.5 rounds to zero, but gives way to 9.4,
        // as -0.6 rounds to -1.
        const float d = Vec3::Distance(at, r->transform().position());
        // Ties to the nearest whole unit (halves to even) keep the one found first.
        if (!best || std::nearbyint(d - bestDistance) < 0.f) {
            best = r;
            bestDistance = d;
        }
    }
    return best;
}

InteractionPoint* WorkerAIController::GoTo(ResourceRelocator& relocator) {
    InteractionPoint* point = relocator.InteractionLocation();
    // The clearance comes before the walk; each GoTo needs a Release with the same point.
    if (InteractionPass* pass = _interactionPass.get(); pass && point) pass->AddClearance(point);
    const Vec3 there = point ? point->transform().position() : relocator.transform().position();
    if (AIMovementSystem* movement = _movementSystem.get()) movement->SetMovementLocation(there);
    return point;
}

void WorkerAIController::Release(InteractionPoint* point) {
    if (InteractionPass* pass = _interactionPass.get(); pass && point) pass->RemoveClearance(point);
}

Routine WorkerAIController::SupplyStep(Ref<ResourceRelocator> target) {
    // Leftovers must go first, or the full inventory awaited below could hold items from an
    // earlier step.
    co_await WaitUntilEmpty();
    Ref<ResourceRelocator> source(NearestRelocator(InteractionTypeEnum::GiveResourcesToInteractors));
    while (!source) {
        co_await WaitForSeconds(SearchInterval);
        source.reset(NearestRelocator(InteractionTypeEnum::GiveResourcesToInteractors));
    }
    const Ref<InteractionPoint> pickup(GoTo(*source));
    co_await WaitUntilFull();
    Release(pickup.get());
    if (ResourceRelocator* to = target.get()) {
        const Ref<InteractionPoint> drop(GoTo(*to));
        co_await WaitUntilEmpty();
        Release(drop.get());
    }
    co_await EndOfFrame();
}

Routine WorkerAIController::DeliverStep(Ref<ResourceRelocator> target) {
    co_await WaitUntilEmpty();
    if (ResourceRelocator* from = target.get()) {
        const Ref<InteractionPoint> pickup(GoTo(*from));
        co_await WaitUntilFull();
        Release(pickup.get());
    }
    // The whole capacity, not the amount now carried, is what the sink's free space must exceed;
    // without an inventory it need only have some space.
    const int load = _inventorySystem ? _inventorySystem->Capacity() : 0;
    Ref<ResourceRelocator> sink(NearestRelocator(InteractionTypeEnum::GetResourcesFromInteractors, load));
    while (!sink) {
        co_await WaitForSeconds(SearchInterval);
        sink.reset(NearestRelocator(InteractionTypeEnum::GetResourcesFromInteractors, load));
    }
    const Ref<InteractionPoint> drop(GoTo(*sink));
    co_await WaitUntilEmpty();
    Release(drop.get());
    co_await EndOfFrame();
}
