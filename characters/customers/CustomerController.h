#pragma once
// A customer served at a drop zone (a table, seat or station): walks to a seat, places one order,
// waits while the player or a worker brings it, pays when the zone's requirements are met, consumes
// for a while and leaves.
#include <functional>

#include "characters/customers/CustomerState.h"
#include "characters/npc/AIControllerBase.h"
#include "items/DropZone.h"
#include "items/ResourceConfig.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Routine.h"

class Shop;

class ResourceDeposit;

class CustomerController : public AIControllerBase {
public:
    // Raised when the customer finishes, served or not.
    engine::Event<> FinishedConsuming;

    CustomerState State() const { return _state; }
    DropZone* TargetDropZone() const { return _targetDropZone.get(); }
    bool Consuming() const { return _consuming; }
    bool Sitting() const { return _sitting; }
    bool Waiting() const { return _waitRoutine.running(); }
    DropZone* LastZone() const { return _lastZone.get(); }
    const ResourceConfigPtr& LastResource() const { return _lastRes; }

    void UpdateInternal() override;
    void OnDestroyInternal() override;
    void SetVIP(bool useIndicator) override;
    void OnArrivedTarget() override;

    virtual void AssignDropZone(Shop* owner, DropZone* zone, std::function<void()> onArrive,
                                std::function<void()> onFinish);
    // The pay rule of the owning venue for this customer.
    virtual int GetPayAmount(DropZone* zone, const ResourceConfigPtr& kind);
    virtual void OnDropZoneRequirementsSatisfied(DropZone* zone, const ResourceConfigPtr& kind);
    virtual engine::Routine ConsumeRoutine();
    virtual engine::Routine WaitRoutine();
    virtual void ToggleSitting(bool sit);
    virtual void FinishConsuming(bool satisfied);

protected:
    // Pays the venue's price as Customer income (plus VIP, and Automated when a worker served the last
    // item) above the deposit's items, after the earning's delay.
    void PayAt(ResourceDeposit* deposit, int amount);
    // Whether the zone's ground flag feeds the "OnGround" pose (every kind but the hall's).
    virtual bool UsesGroundPose() const { return true; }
    // The avatar's own part of sitting down or standing up (its animator and its model), without the
    // rest of it (patience, freezing, logs): a VIP's new look takes over a seated avatar through it.
    virtual void PoseAvatar(engine::Animator& avatar, bool sit);
    Shop* OwnerShop() const;
    engine::Animator* CharacterAnimator() const;
    void FaceSeat();
    void StopWaiting();

    CustomerState _state = CustomerState::Waiting;
    engine::Ref<DropZone> _targetDropZone;
    bool _consuming = false;
    bool _sitting = false;
    engine::RoutineHandle _consumeRoutine;
    engine::RoutineHandle _waitRoutine;
    engine::Ref<DropZone> _lastZone;
    ResourceConfigPtr _lastRes;
};
