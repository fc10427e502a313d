/*
 * Runs a venue's worker as a set of state routines, one at a time, with ChangeState leading from
 * one to the next. IdleRoutine scans the venue's zones and moves on to cleaning, delivering or
 * supplying; each of these goes back to idle when done or when its target is gone. The idle pass
 * leaves its result in _targetDropZone, _deliveringResource and _requirements, which the next
 * routine reads. The routines themselves walk, poll and wait, while the stations fill and empty
 * the inventory.
 */
#include "characters/workers/WorkerControllerV2.h"

#include <algorithm>
#include <memory>

#include "characters/workers/WorkerTally.h"
#include "core/utils/ShuffleIList.h"
#include "items/DropZone.h"
#include "items/InventoryBase.h"
#include "items/InventoryStack.h"
#include "items/MultipleDropZone.h"
#include "items/Prop.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/SupplyZone.h"
#include "mall/venues/Shop.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

const bool workerControllerV2Registered = RegisterComponent<WorkerControllerV2, WorkerController>("WorkerControllerV2", [](auto& t) {
    t.field("_routineCheckIntervals", &WorkerControllerV2::_routineCheckIntervals);
});

// Where a worker stands to clean a seat: this far in front of the seat's NPC slot.
constexpr float kCleaningStandOff = 0.65f;

}  // namespace

void WorkerControllerV2::StartInternal() {
    WorkerTally::Get().Track(*this);
    if (_stackVisualizer) Listen(_stackVisualizer->ItemAdded, [this](Prop* prop, int count) { OnItemAdded(prop, count); });
    if (_inventory)
        Listen(_inventory->ResourceRemoved, [this](InventoryBase*, ResourceConfigPtr kind, int32_t n) { OnUnitRemoved(kind, n); });
    // Last, so the handlers above are in place before a routine can start moving items.
    ChangeState(WorkerState::Idle);
}

void WorkerControllerV2::OnItemAdded(Prop* prop, int) {
    if (prop) prop->automated = true;
}

void WorkerControllerV2::OnUnitRemoved(const ResourceConfigPtr&, int amount) {
    // Only a deposit this worker is serving takes from it.
    if (_state != WorkerState::Delivering || !dynamic_cast<ResourceDeposit*>(_targetRelocator.get())) return;
    _deliveries += amount;
    WorkerTally::Get().AddDeliveries(amount);
}

void WorkerControllerV2::ChangeState(WorkerState state) {
    // Set first, so that OnUnitRemoved sees the new state whatever the started routine does.
    _state = state;
    // An arrival belonging to the old state must not reach the new one.
    _arrivalConnection.Disconnect();
    // A routine changing the state stops itself; it ends at its next wait, so each caller returns at once.
    if (_currentRoutine.running()) StopRoutine(_currentRoutine);
    _currentRoutine.reset();
    switch (state) {
        case WorkerState::Idle: _currentRoutine = StartRoutine(IdleRoutine()); break;
        case WorkerState::Supplying: _currentRoutine = StartRoutine(SupplyingRoutine()); break;
        case WorkerState::Delivering: _currentRoutine = StartRoutine(DeliveringRoutine()); break;
        case WorkerState::Cleaning: _currentRoutine = StartRoutine(CleaningRoutine()); break;
    }
}

bool WorkerControllerV2::HasResource(const ResourceConfigPtr& kind) const {
    return _inventory && kind && _inventory->HasAmount(kind, 1);
}

void WorkerControllerV2::ReturnToPost() { WalkToPost(); }

// Sums per kind and keeps the order of first mention: zones wanting 2 and 1 of one kind give a
// single entry of 3, and SupplyingRoutine makes its stops in that order.
void WorkerControllerV2::AddRequirement(const ResourceConfigPtr& kind, int amount) {
    for (auto& [k, n] : _requirements)
        if (k == kind) {
            n += amount;
            return;
        }
    _requirements.emplace_back(kind, amount);
}

int WorkerControllerV2::WantedAmount(const ResourceConfig* kind) const {
    for (const auto& [k, n] : _requirements)
        if (k.get() == kind) return n;
    return 0;
}

// Returns the first zone in random order that needs cleaning or wants something the worker
// carries. Zones passed on the way add their wants to _requirements, so a null result leaves the
// list of what to fetch.
DropZone* WorkerControllerV2::Scan(bool& cleaning) {
    cleaning = false;
    Shop* shop = OwnerShop();
    std::vector<DropZone*> zones = shop ? shop->GetAvailableDropZones() : std::vector<DropZone*>{};
    ShuffleIList::Shuffle(zones);
    Relocator(nullptr);
    for (DropZone* zone : zones) {
        if (auto* seat = dynamic_cast<MultipleDropZone*>(zone); seat && seat->Dirty()) {
            // Another worker is on it; its deposit is off until it is clean, so there is nothing to serve.
            if (seat->pendingCleaning) continue;
            cleaning = true;
            return zone;
        }
        ResourceDeposit* deposit = zone->Deposit();
        if (!deposit) continue;
        for (const InventoryEntry& row : deposit->GetRequiredItems()) {
            if (HasResource(row.Config())) {
                Relocator(deposit);
                _deliveringResource = row.Config();
                return zone;
            }
            // At least one unit: with a wanted amount of 0 the supply loop would end at once and
            // bring nothing.
            AddRequirement(row.Config(), std::max(1, row.Capacity()));
        }
    }
    return nullptr;
}

Routine WorkerControllerV2::IdleRoutine() {
    ReturnToPost();
    // AddRequirement adds to what is there, so wants of an earlier trip must go first.
    _requirements.clear();
    // The exchange clears the flag as it reads it, so the pause happens once per fruitless trip.
    if (std::exchange(_rescanLater, false)) co_await WaitForSeconds(_routineCheckIntervals);
    while (true) {
        bool cleaning = false;
        if (DropZone* zone = Scan(cleaning)) {
            _targetDropZone.reset(zone);
            ChangeState(cleaning ? WorkerState::Cleaning : WorkerState::Delivering);
            co_return;
        }
        if (_inventory && _inventory->AvailableSpace() > 0 && !_requirements.empty()) {
            ChangeState(WorkerState::Supplying);
            co_return;
        }
        co_await WaitForSeconds(_routineCheckIntervals);
    }
}

Routine WorkerControllerV2::SupplyingRoutine() {
    bool visited = false;
    // Copied: the wants of this trip stay as they were when it began.
    const std::vector<std::pair<ResourceConfigPtr, int>> wants = _requirements;
    for (const auto& [kind, wanted] : wants) {
        if (!_inventory || _inventory->AvailableSpace() <= 0) continue;
        // A hidden zone hands nothing out: waiting there would never end.
        SupplyZone* found = ActiveSupplyZoneFor(kind.get());
        if (!found) continue;
        visited = true;
        const Ref<SupplyZone> zone(found);
        _currentSupplyZone.reset(found);
        Relocator(found->Dispenser());
        if (_movementSystem) _movementSystem->SetMovementTarget(&found->transform());
        // Compares the total held, not what was taken here. With 4 free, wants of 3 and 2 and
        // units coming singly, the first stop ends at 3 and the second at 1, the inventory being
        // full.
        while (zone && zone->gameObject().activeInHierarchy() && _inventory && _inventory->AvailableSpace() > 0 &&
               _inventory->GetAmount(kind) < wanted)
            co_await WaitForSeconds(_routineCheckIntervals);
    }
    // Nothing to go to: stand at the post for a while instead of asking again at once.
    if (!visited) _rescanLater = true;
    ChangeState(WorkerState::Idle);
}

Routine WorkerControllerV2::DeliveringRoutine() {
    // Held as Ref: the zone may go while the worker walks or waits, and then reads as null.
    const Ref<DropZone> zone = _targetDropZone;
    const Ref<ResourceDeposit> deposit(zone ? zone->Deposit() : nullptr);
    if (zone && _movementSystem) {
        Vec3 at = zone->transform().position();
        if (engine::Collider* c = zone->Collider()) at = c->ClosestPoint(transform().position());
        _movementSystem->SetMovementLocation(at);
    }
    while (true) {
        co_await WaitForSeconds(_routineCheckIntervals);
        // Watches the one kind Scan chose; other kinds carried are left to the next scan. The
        // deposit may also have been filled by someone else.
        if (!HasResource(_deliveringResource) || !deposit || !deposit->HasRequirements()) {
            ChangeState(WorkerState::Idle);
            co_return;
        }
    }
}

Routine WorkerControllerV2::CleaningRoutine() {
    const Ref<MultipleDropZone> seat(dynamic_cast<MultipleDropZone*>(_targetDropZone.get()));
    const Ref<Transform> slot(seat ? seat->NpcSlot() : nullptr);
    if (!seat) {
        ChangeState(WorkerState::Idle);
        co_return;
    }
    // Marked before the first wait, so that another worker's Scan already skips the seat.
    seat->pendingCleaning = true;
    // Remembered in the object, so OnDestroyInternal can give the mark back when this routine
    // never gets to its end.
    _claimedSeat = seat;
    // Shared, so the flag lives as long as either the handler or the routine needs it.
    auto arrived = std::make_shared<bool>(false);
    _arrivalConnection.Disconnect();
    if (_movementSystem) {
        // Connected before the walk is ordered, so an arrival raised at once is not missed.
        _arrivalConnection = _movementSystem->ArrivedAtTarget.AddOwned(this, [this, arrived] {
            _arrivalConnection.Disconnect();
            *arrived = true;
        });
        // With the slot at z 3 and facing along +z, the worker stands at z 3.65.
        const Vec3 stand = slot ? slot->position() + slot->forward() * kCleaningStandOff : seat->transform().position();
        _movementSystem->SetMovementLocation(stand);
    } else {
        *arrived = true;
    }
    while (!*arrived) {
        if (!seat || !seat->Dirty()) {
            _arrivalConnection.Disconnect();
            break;
        }
        co_await WaitForSeconds(_routineCheckIntervals);
    }
    if (!seat || !seat->Dirty()) {
        ReleaseSeat();
        ChangeState(WorkerState::Idle);
        co_return;
    }
    if (slot) {
        Vec3 to = slot->position() - transform().position();
        // Turns level only; a height difference would tilt the worker.
        to.y = 0;
        // Standing on the slot leaves no direction to face, so the turn is skipped.
        if (to.sqrMagnitude() > 1e-8f) transform().setForward(to.normalized());
    }
    Animator* animator = _character ? _character->Animator() : nullptr;
    if (animator) animator->SetTrigger("Clean");
    if (_stackVisualizer) _stackVisualizer->ToggleHideItems(true);
    // Read once here, while the seat is known to exist.
    const float duration = seat->CleaningDuration();
    float elapsed = 0.f;
    while (elapsed < duration && seat && seat->Dirty()) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    // Completed even when someone else cleaned it meanwhile: the mark and the trash go either way.
    if (seat) seat->OnCleaningCompleted();
    _claimedSeat.reset();
    if (_character && (animator = _character->Animator())) animator->SetTrigger("Reset");
    if (_stackVisualizer) _stackVisualizer->ToggleHideItems(false);
    ChangeState(WorkerState::Idle);
}

void WorkerControllerV2::ReleaseSeat() {
    // A seat this worker marked and never finished would be skipped by every worker for good.
    if (MultipleDropZone* seat = _claimedSeat.get(); seat && seat->Dirty()) seat->pendingCleaning = false;
    _claimedSeat.reset();
}

// Gives back a seat claimed in mid-cleaning before the base lets go of the station and the tasks.
void WorkerControllerV2::OnDestroyInternal() {
    _arrivalConnection.Disconnect();
    ReleaseSeat();
    WorkerController::OnDestroyInternal();
}
