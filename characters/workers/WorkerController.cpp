/*
 * Keeps what hired workers share (the owning venue, the post, the station in use) and runs a
 * task-list worker on top. UpdateInternal acts on the state each frame: idle gathers tasks and
 * picks a drop or a supply zone, delivering checks the front task. On arrival _heading says which
 * wait, if any, to start, and that wait puts the state back to idle. Zone events meanwhile strike
 * orders or end tasks. The front of _tasks is the one served, and _latestTask remembers the one
 * last walked to.
 */
#include "characters/workers/WorkerController.h"

#include <algorithm>

#include "core/utils/ShuffleIList.h"
#include "items/DropZone.h"
#include "items/InventoryBase.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/SupplyZone.h"
#include "mall/venues/Shop.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool stateRegistered = RegisterEnum<WorkerController::WorkerState>({
    {"Idle", WorkerController::WorkerState::Idle},
    {"Supplying", WorkerController::WorkerState::Supplying},
    {"Delivering", WorkerController::WorkerState::Delivering},
    {"Cleaning", WorkerController::WorkerState::Cleaning},
});

const bool workerControllerRegistered = RegisterComponent<WorkerController, AIControllerBase>("WorkerController", [](auto& t) {
    t.field("_spawnParticleSystem", &WorkerController::_spawnParticleSystem);
});

bool Carries(const InventoryBase* inventory, const ResourceConfigPtr& kind) {
    return inventory && kind && inventory->HasAmount(kind, 1);
}

}  // namespace

// ---- shared by both workers -------------------------------------------------------------------

Shop* WorkerController::OwnerShop() const { return dynamic_cast<Shop*>(_owner.get()); }

SupplyZone* WorkerController::ActiveSupplyZoneFor(const ResourceConfig* kind) const {
    Shop* shop = OwnerShop();
    if (!shop || !kind) return nullptr;
    SupplyZone* first = shop->GetSupplyZoneForResource(kind);
    if (first && first->gameObject().activeInHierarchy()) return first;
    // The venue answers its first zone of the kind; a later one may be the one that is shown.
    for (const Ref<SupplyZone>& zone : shop->SupplyPoints())
        if (zone && zone->AvailableResource().get() == kind && zone->gameObject().activeInHierarchy()) return zone.get();
    return nullptr;
}

// Only a change of station unregisters the inventory; setting the same one again keeps its
// registration, and null just lets go.
void WorkerController::SetRelocator(ResourceRelocator* relocator) {
    if (ResourceRelocator* previous = _targetRelocator.get(); previous && previous != relocator)
        previous->Unregister(_inventory.get());
    _targetRelocator.reset(relocator);
}

void WorkerController::WalkToPost() {
    Shop* shop = OwnerShop();
    _idlePost.reset(shop ? shop->GetIdleWorkerPost(this) : nullptr);
    if (_idlePost && _movementSystem) _movementSystem->SetMovementTarget(_idlePost.get());
}

void WorkerController::PlaySpawnParticle() {
    if (!_spawnParticleSystem) return;
    _spawnParticleSystem->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    _spawnParticleSystem->Play(true);
}

void WorkerController::OnDestroyInternal() {
    // A station keeps no interaction for a worker that is gone.
    SetRelocator(nullptr);
    for (auto& task : _tasks)
        if (task) EndTask(task->Target.get());
}

// ---- the older task-list worker --------------------------------------------------------------

WorkerController::Task* WorkerController::FindTask(const DropZone* zone) const {
    for (const auto& task : _tasks)
        if (task->Target.get() == zone) return task.get();
    return nullptr;
}

// Counts over all tasks, as one stop at a supply zone loads for every zone served.
int WorkerController::OrderedCount(const ResourceConfig* kind) const {
    int n = 0;
    for (const auto& task : _tasks)
        n += static_cast<int>(std::count_if(task->Orders.begin(), task->Orders.end(),
                                            [kind](const ResourceConfigPtr& o) { return o.get() == kind; }));
    return n;
}

int WorkerController::TotalOrders() const {
    int n = 0;
    for (const auto& task : _tasks) n += static_cast<int>(task->Orders.size());
    return n;
}

// Finds or makes the zone's task and rebuilds its orders either way. The handlers are added with a
// new task only, so the zone has one set per task.
WorkerController::Task& WorkerController::AddTask(DropZone& zone) {
    Task* task = FindTask(&zone);
    if (!task) {
        _tasks.push_back(std::make_unique<Task>());
        task = _tasks.back().get();
        task->Target.reset(&zone);
        // Keyed by the zone on this worker, so ending the task cuts exactly these handlers.
        zone.RequirementsSatisfied.AddOwned(this, [this](DropZone* z, ResourceConfigPtr) {
            EndTask(z);
            BackToPost();
        });
        zone.RequirementDeployed.AddOwned(this, [this](DropZone* z, ResourceConfigPtr kind, int) {
            OnRequirementDeployed(z, kind);
        });
        zone.DeployFailed.AddOwned(this, [this](DropZone* z, InventoryBase* carrier) { OnDeployFailed(z, carrier); });
    }
    task->Orders.clear();
    // One entry per unit: a row for 3 becomes three equal orders, which OnRequirementDeployed can
    // strike one by one.
    if (ResourceDeposit* deposit = zone.Deposit())
        for (const InventoryEntry& row : deposit->GetRequiredItems())
            for (int i = 0; i < row.Capacity(); ++i) task->Orders.push_back(row.Config());
    return *task;
}

// A null zone matches the first task whose zone is gone; CheckTask ends such a task that way.
void WorkerController::EndTask(const DropZone* zone) {
    auto it = std::find_if(_tasks.begin(), _tasks.end(), [zone](const auto& t) { return t->Target.get() == zone; });
    if (it == _tasks.end()) return;
    if (DropZone* z = (*it)->Target.get()) {
        const Object* self = this;  // the key the owned handlers were added with
        z->RequirementsSatisfied.Remove(self);
        z->RequirementDeployed.Remove(self);
        z->DeployFailed.Remove(self);
    }
    // The task is freed by the erase below, so the pointer to it goes first.
    if (_latestTask == it->get()) _latestTask = nullptr;
    _tasks.erase(it);
}

// Supplying has no branch here: arrival and WaitAtSupply carry it on and return it to idle.
void WorkerController::UpdateInternal() {
    if (_state == WorkerState::Idle) {
        CheckTasks();
    } else if (_state == WorkerState::Delivering && !_tasks.empty()) {
        CheckTask(*_tasks.front());
    }
}

void WorkerController::CheckTasks() {
    Shop* shop = OwnerShop();
    if (!shop) return;
    std::vector<DropZone*> zones = shop->GetAvailableDropZones();
    // A random order makes it less likely that several workers pick the same zone first.
    ShuffleIList::Shuffle(zones);
    // Items already carried come before any new supply: the first zone that wants one of them gets
    // a task.
    for (DropZone* zone : zones) {
        ResourceDeposit* deposit = zone->Deposit();
        if (!deposit) continue;
        for (const InventoryEntry& row : deposit->GetRequiredItems())
            if (Carries(_inventory.get(), row.Config())) {
                AddTask(*zone);
                StartDelivering();
                return;
            }
    }
    const int space = _inventory ? _inventory->AvailableSpace() : 0;
    for (DropZone* zone : zones) {
        // The limit is tested before each zone, so the last one may exceed it: with 4 free, zones
        // wanting 3 and 2 are both taken, 5 orders in all, and a third is not.
        if (TotalOrders() >= space) break;
        if (zone->Deposit() && !FindTask(zone)) AddTask(*zone);
    }
    GoToSupplyOfFirstOrder();
}

void WorkerController::CheckTask(Task& task) {
    DropZone* zone = task.Target.get();
    ResourceDeposit* deposit = zone ? zone->Deposit() : nullptr;
    if (!deposit || !deposit->HasRequirements()) {
        // Others may have met the zone's needs meanwhile. EndTask destroys the object behind task,
        // so it is not touched afterwards.
        EndTask(zone);
        BackToPost();
        return;
    }
    StartDelivering();
}

void WorkerController::StartDelivering() {
    while (!_tasks.empty() && !_tasks.front()->Target) _tasks.erase(_tasks.begin());
    if (_tasks.empty()) {
        BackToPost();
        return;
    }
    Task* task = _tasks.front().get();
    _state = WorkerState::Delivering;
    // CheckTask comes here each frame, so a walk already begun is left alone rather than ordered
    // again.
    if (task == _latestTask) return;
    _latestTask = task;
    DropZone* zone = task->Target.get();
    SetRelocator(zone->Deposit());
    Vec3 at = zone->transform().position();
    // With a collider the worker heads for the point nearest to it, not for the zone's own
    // position.
    if (engine::Collider* c = zone->Collider()) at = c->ClosestPoint(transform().position());
    _heading = Heading::Drop;
    if (_movementSystem) _movementSystem->SetMovementLocation(at);
}

void WorkerController::GoToSupplyOfFirstOrder() {
    const Task* task = _tasks.empty() ? nullptr : _tasks.front().get();
    SupplyZone* zone = task && !task->Orders.empty() ? ActiveSupplyZoneFor(task->Orders.front().get()) : nullptr;
    if (!zone) {
        _state = WorkerState::Idle;
        return;
    }
    _state = WorkerState::Supplying;
    _currentSupplyZone.reset(zone);
    SetRelocator(zone->Dispenser());
    _heading = Heading::Supply;
    if (_movementSystem) _movementSystem->SetMovementTarget(&zone->transform());
}

void WorkerController::BackToPost() {
    _state = WorkerState::Idle;
    // Forgetting the latest task matters: StartDelivering returns early for it, so the worker
    // would otherwise not set out again for the same task.
    _latestTask = nullptr;
    _heading = Heading::Post;
    WalkToPost();
}

void WorkerController::OnRequirementDeployed(DropZone* zone, const ResourceConfigPtr& kind) {
    Task* task = FindTask(zone);
    if (!task) return;
    auto it = std::find(task->Orders.begin(), task->Orders.end(), kind);
    if (it != task->Orders.end()) task->Orders.erase(it);
}

void WorkerController::OnDeployFailed(DropZone* zone, InventoryBase* carrier) {
    // A failure counts only when it concerns this worker's inventory and the task being served.
    if (carrier != _inventory.get() || _tasks.empty() || _tasks.front()->Target.get() != zone) return;
    EndTask(zone);
    _deployFailFlag = true;
    BackToPost();
}

void WorkerController::OnArrivedTarget() {
    // Taken and cleared first, so a further arrival without a new walk starts nothing. A wait
    // still running from the stop before is ended in any case.
    const Heading heading = _heading;
    _heading = Heading::None;
    if (_arrivalWait.running()) StopRoutine(_arrivalWait);
    switch (heading) {
        case Heading::Post:
            if (_idlePost) transform().setForward(_idlePost->forward());
            break;
        case Heading::Supply:
            _arrivalWait = StartRoutine(WaitAtSupply(_currentSupplyZone));
            break;
        case Heading::Drop:
            // A failure left from an earlier drop would end the new wait at once.
            _deployFailFlag = false;
            _arrivalWait = StartRoutine(WaitAtDropZone(_tasks.empty() ? nullptr : _tasks.front().get()));
            break;
        case Heading::None:
            break;
    }
}

Routine WorkerController::WaitAtSupply(Ref<SupplyZone> zone) {
    const ResourceConfigPtr kind = zone ? zone->AvailableResource() : nullptr;
    // Fixed on arrival: with tasks wanting 3 and 1 of the kind it is 4, and orders struck during
    // the wait do not lower it.
    const int wanted = OrderedCount(kind.get());
    // Waiting ends when the amount is held, the inventory is full, or the zone is hidden or gone;
    // without these tests the worker could stand here for good.
    while (zone && zone->gameObject().activeInHierarchy() && _inventory && _inventory->AvailableSpace() > 0 &&
           _inventory->GetAmount(kind) < wanted)
        co_await NextFrame();
    // More supplies: the zone of the first order not yet held in its wanted amount.
    SupplyZone* next = nullptr;
    for (const auto& task : _tasks) {
        for (const ResourceConfigPtr& order : task->Orders)
            if (_inventory && _inventory->AvailableSpace() > 0 && _inventory->GetAmount(order) < OrderedCount(order.get()))
                if ((next = ActiveSupplyZoneFor(order.get())) && next != zone.get()) break;
        if (next && next != zone.get()) break;
        // Only the zone just waited at was found, or none, so the search goes on with the next
        // task.
        next = nullptr;
    }
    if (next) {
        _currentSupplyZone.reset(next);
        SetRelocator(next->Dispenser());
        _heading = Heading::Supply;
        if (_movementSystem) _movementSystem->SetMovementTarget(&next->transform());
    } else {
        SetRelocator(nullptr);
    }
    _state = WorkerState::Idle;
}

Routine WorkerController::WaitAtDropZone(Task* arrivedFor) {
    // Only the zone is kept over the frames. The task is looked up anew each time, as EndTask may
    // have freed it.
    const Ref<DropZone> zone(arrivedFor ? arrivedFor->Target.get() : nullptr);
    auto carriesForTask = [this, zone] {
        Task* task = FindTask(zone.get());
        if (!task) return false;
        return std::any_of(task->Orders.begin(), task->Orders.end(),
                           [this](const ResourceConfigPtr& o) { return Carries(_inventory.get(), o); });
    };
    while (!_deployFailFlag && carriesForTask()) co_await NextFrame();
    SetRelocator(nullptr);
    _state = WorkerState::Idle;
}
