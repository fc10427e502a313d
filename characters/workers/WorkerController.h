#pragma once
// A venue's hired helper. This base keeps what every worker has (its state, its post, the supply zone
// it last went to, its spawn effect) and runs the older task-list worker: one task per zone it serves,
// one order per unit still wanted, checked every frame. Venues use WorkerControllerV2, which replaces
// the per-frame task logic with polling state routines.
#include <memory>
#include <vector>

#include "characters/npc/AIControllerBase.h"
#include "items/ResourceConfig.h"
#include "mall/venues/VenueSeams.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class DropZone;
class InventoryBase;
class ResourceRelocator;
class Shop;
class SupplyZone;

class WorkerController : public AIControllerBase, public IHiredWorker {
public:
    enum class WorkerState { Idle = 0, Supplying = 1, Delivering = 2, Cleaning = 3 };

    // One zone the older worker serves: an entry per unit still required.
    class Task {
    public:
        engine::Ref<DropZone> Target;
        std::vector<ResourceConfigPtr> Orders;
    };

    // Authored.
    engine::Ref<engine::ParticleSystem> _spawnParticleSystem;

    WorkerState State() const { return _state; }
    SupplyZone* CurrentSupplyZone() const { return _currentSupplyZone.get(); }
    engine::Transform* IdlePost() const { return _idlePost.get(); }
    const std::vector<std::unique_ptr<Task>>& Tasks() const { return _tasks; }

    // Stop with clear, then play with children; the venue calls it 0.5 s after hiring.
    void PlaySpawnParticle() override;

    void UpdateInternal() override;
    void OnDestroyInternal() override;
    void OnArrivedTarget() override;

protected:
    Shop* OwnerShop() const;
    // The venue's active supply zone for an item kind: a hidden zone hands nothing out.
    SupplyZone* ActiveSupplyZoneFor(const ResourceConfig* kind) const;
    // Makes `relocator` the station serving this worker, first letting go of the previous one.
    void SetRelocator(ResourceRelocator* relocator);
    void WalkToPost();

    WorkerState _state = WorkerState::Idle;
    std::vector<std::unique_ptr<Task>> _tasks;
    engine::Ref<SupplyZone> _currentSupplyZone;
    engine::Ref<engine::Transform> _idlePost;
    bool _deployFailFlag = false;
    Task* _latestTask = nullptr;

private:
    // ---- the older worker ----
    void CheckTasks();
    void CheckTask(Task& task);
    Task* FindTask(const DropZone* zone) const;
    Task& AddTask(DropZone& zone);
    void EndTask(const DropZone* zone);
    void StartDelivering();
    void GoToSupplyOfFirstOrder();
    void BackToPost();
    int OrderedCount(const ResourceConfig* kind) const;
    int TotalOrders() const;
    void OnRequirementDeployed(DropZone* zone, const ResourceConfigPtr& kind);
    void OnDeployFailed(DropZone* zone, InventoryBase* carrier);
    engine::Routine WaitAtSupply(engine::Ref<SupplyZone> zone);
    engine::Routine WaitAtDropZone(Task* task);

    enum class Heading { None, Post, Supply, Drop };
    Heading _heading = Heading::None;
    engine::RoutineHandle _arrivalWait;
};
