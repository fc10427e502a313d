#pragma once
// The market's shopper: takes one unit of each item kind on its list from the shelves' dispensers by
// standing in their zones, queues at the register with the shortest queue and pays for everything at
// once. It never holds two units of a kind: its inventory has room for one more unit only while it is
// at a shelf whose kind it does not carry yet.
#include <array>
#include <vector>

#include "characters/npc/AIControllerBase.h"
#include "items/ResourceConfig.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Routine.h"

class CashRegister;
class Market;
class ProgressIndicator;
class Shelf;

class MarketCustomerController : public AIControllerBase {
public:
    enum class CustomerState { Idle = 0, WaitingForSupply = 1, WaitingForCashRegisterQueue = 2, Supplying = 3, CheckingOut = 4, Leaving = 5 };

    struct BoughtItem {
        ResourceConfigPtr resourceConfig;
        bool automated = false;
    };

    static constexpr float kQueueCheckInterval = 0.75f;
    static constexpr float kQueueGap = 0.7f;
    static constexpr float kRequeueDelay = 1.5f;
    static constexpr int kRaycastHits = 5;

    // ---- authored ----
    engine::Ref<ProgressIndicator> _indicator;
    engine::Ref<engine::Transform> _raycastTransform;

    // ---- state ----
    CustomerState State() const { return _state; }
    const std::vector<ResourceConfigPtr>& Requirements() const { return _requirements; }
    const std::vector<BoughtItem>& Bought() const { return _bought; }
    int RequirementCursor() const { return _requirementCursor; }
    Shelf* TargetShelf() const { return _targetShelf.get(); }
    CashRegister* TargetCashRegister() const { return _targetCashRegister.get(); }
    bool WaitingForResource() const { return _waitingForResource; }
    bool CheckedOut() const { return _checkedOut; }
    bool ShelfWaitRunning() const { return _waitingRoutine.running(); }

    void StartInternal() override;
    void UpdateInternal() override;
    void OnArrivedTarget() override;
    void OnDestroyInternal() override;

    void GetNextItem();
    void AssignShelf(Shelf* shelf);
    // Asks the venue for the register with the shortest queue; true once queued there.
    bool QueueForCheckout();
private:
    friend struct MarketCustomerTestAccess;
    // Sets the list before the shopper starts, in place of its own draw (tests and benchmarks only).
    void SetRequirements(std::vector<ResourceConfigPtr> kinds);

    Market* OwnerMarket();
    engine::Routine ShelfWait();
    engine::Routine QueueRoutine();
    void RePlace();
    bool InShelfZone() const;
    void OnCheckoutProcessed(CashRegister* reg, MarketCustomerController* shopper);
    void WalkOut();
    // Room for exactly one unit of `kind` when it carries none of it, else none.
    void OpenRoomFor(const ResourceConfigPtr& kind);
    void CloseRoom();
    void EndShelfVisit();
    int CarriedCount() const;

    std::vector<ResourceConfigPtr> _requirements;
    std::vector<BoughtItem> _bought;
    int _requirementCursor = 0;
    CustomerState _state = CustomerState::Idle;
    engine::Ref<Shelf> _targetShelf;
    engine::Ref<CashRegister> _targetCashRegister;
    engine::Ref<Market> _market;
    bool _waitingForResource = false;
    std::array<engine::RaycastHit, kRaycastHits> _raycastBuffer{};
    engine::RoutineHandle _waitingRoutine;
    engine::RoutineHandle _queueRoutine;
    bool _checkedOut = false;
    float _queueCheckTimer = 0.f;
    bool _presetRequirements = false;
};
