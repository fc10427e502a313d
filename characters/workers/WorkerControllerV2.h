#pragma once
// The worker the venues hire. One state routine runs at a time (Idle, Supplying, Delivering,
// Cleaning), each polling every `_routineCheckIntervals` seconds. The worker never moves items: it
// walks into a station's zone while that station is its relocator, and the station does the rest.
//
// Idle scans the venue's zones with jobs: a dirty seat is cleaned, a zone wanting something the worker
// carries is served, and everything else adds to what to gather. A scan that finds nothing to do, or a
// gathering trip with no shown supply zone to go to, waits at the post and scans again later.
#include <utility>
#include <vector>

#include "characters/workers/WorkerController.h"
#include "items/ResourceConfig.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Routine.h"

class DropZone;
class MultipleDropZone;
class Prop;
class ResourceDeposit;

class WorkerControllerV2 : public WorkerController {
public:
    // Authored.
    float _routineCheckIntervals = 0.2f;

    ResourceRelocator* Relocator() const { return _targetRelocator.get(); }
    void Relocator(ResourceRelocator* relocator) { SetRelocator(relocator); }
    DropZone* TargetDropZone() const { return _targetDropZone.get(); }
    const ResourceConfigPtr& DeliveringResource() const { return _deliveringResource; }
    // What the last scans want gathered, in the order they first asked for each kind.
    const std::vector<std::pair<ResourceConfigPtr, int>>& Requirements() const { return _requirements; }
    // Units this worker has handed to drop zones.
    int Deliveries() const { return _deliveries; }

    // Stores the state and swaps the running state routine for the new state's.
    void ChangeState(WorkerState state);
    bool HasResource(const ResourceConfigPtr& kind) const;
    void ReturnToPost();

    void StartInternal() override;
    void UpdateInternal() override {}
    void OnDestroyInternal() override;
    void OnArrivedTarget() override {}

protected:
    void OnItemAdded(Prop* prop, int count);

private:
    engine::Routine IdleRoutine();
    engine::Routine SupplyingRoutine();
    engine::Routine DeliveringRoutine();
    engine::Routine CleaningRoutine();
    // One pass over the zones with jobs; the chosen zone (or none) and whether it is a seat to clean.
    DropZone* Scan(bool& cleaning);
    void AddRequirement(const ResourceConfigPtr& kind, int amount);
    int WantedAmount(const ResourceConfig* kind) const;
    void ReleaseSeat();
    void OnUnitRemoved(const ResourceConfigPtr& kind, int amount);

    engine::Ref<DropZone> _targetDropZone;
    std::vector<std::pair<ResourceConfigPtr, int>> _requirements;
    engine::RoutineHandle _currentRoutine;
    ResourceConfigPtr _deliveringResource;

    // A gathering trip that found no zone to go to: the next Idle waits before it scans.
    bool _rescanLater = false;
    // The seat this worker marked pending and has not finished; freed if the worker goes first.
    engine::Ref<MultipleDropZone> _claimedSeat;
    engine::Connection _arrivalConnection;
    int _deliveries = 0;
};
