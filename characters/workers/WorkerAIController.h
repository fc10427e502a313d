#pragma once
// The job-step worker: it takes the first workplace (by ascending priority) that still has room, then
// runs that workplace's job steps in turn, forever. A supply step fetches items from the nearest
// relocator that gives to workers and brings them to the step's target; a deliver step fetches items
// at the step's target and brings them to the nearest relocator that takes from workers and has room
// for a full load. The worker holds a clearance for each interaction point while it walks to it and
// waits there. No floor places it.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

class AIMovementSystem;
class InteractionPass;
class InteractionPoint;
class JobStep;
class ResourceInventorySystem;
class ResourceRelocator;
class Workplace;
enum class InteractionTypeEnum;

class WorkerAIController : public engine::Component {
public:
    static constexpr float SearchInterval = 1.f;

    engine::Ref<AIMovementSystem> _movementSystem;
    engine::Ref<ResourceInventorySystem> _inventorySystem;
    engine::Ref<InteractionPass> _interactionPass;
    engine::Ref<Workplace> _workplace;
    int _stepIndex = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Of the relocators that let workers use them and move items the given way, the one nearest to the
    // worker; two whose distances differ by less than half a unit count as equally near (the first wins).
    // `minFreeSpace` >= 0 also asks for more free space than that.
    ResourceRelocator* NearestRelocator(InteractionTypeEnum type, int minFreeSpace = -1) const;
    // The workplace the search would take now, or none.
    static Workplace* FindWorkplace();

private:
    engine::Routine SearchRoutine();
    engine::Routine WorkRoutine();
    engine::Routine SupplyStep(engine::Ref<ResourceRelocator> target);
    engine::Routine DeliverStep(engine::Ref<ResourceRelocator> target);
    engine::Routine WaitUntilEmpty();
    engine::Routine WaitUntilFull();
    // Clearance for the relocator's interaction point and a walk to it; answers the point.
    InteractionPoint* GoTo(ResourceRelocator& relocator);
    void Release(InteractionPoint* point);
    bool InventoryEmpty() const;
    bool InventoryFull() const;
};
