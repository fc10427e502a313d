#pragma once
// Where needed items are delivered (a table, a seat, a workout spot, a shelf's refill side). It wraps the
// first deposit among its relocators, whose rows are the current requirements, knows its customer, and
// raises the events that venues and customers follow.
#include "items/InteractionPoint.h"
#include "items/ResourceConfig.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Transform.h"

class InventoryBase;
class ResourceDeposit;
class Shelf;

class DropZone : public InteractionPoint {
public:
    engine::Event<DropZone*, ResourceConfigPtr> RequirementsSatisfied;
    engine::Event<DropZone*> RequirementsReset;
    engine::Event<DropZone*, ResourceConfigPtr, int> RequirementDeployed;
    engine::Event<DropZone*, InventoryBase*> DeployFailed;
    engine::Event<engine::Component*> CustomerArrived;  // the customer (the NPC base's component)
    engine::Event<> CustomerLeft;

    void StartInternal() override;

    virtual engine::Transform* NpcSlot() const { return _npcSlot.get(); }
    virtual engine::Transform* PickNpcSlot() { return _npcSlot.get(); }
    virtual bool HasJobs() const;
    virtual void AddJob(const ResourceConfigPtr& type, int amount);
    virtual void ActivateIndicator();
    virtual void ResetRequirements(bool hard);
    virtual void OnRequirementsSatisfiedInternal(const ResourceConfigPtr&) {}

    void ToggleCustomer(engine::Component* customer);
    void ToggleReserve(bool on) { _reserved = on; }

    ResourceDeposit* Deposit() const;
    ::Shelf* Shelf() const { return _shelf.get(); }
    bool Reserved() const { return _reserved; }
    bool HasCustomer() const { return _hasCustomer; }
    bool OnGround() const { return _onGround; }
    const ResourceConfigPtr& ForceResourceRequirement() const { return _forceResourceRequirement; }

    engine::Ref<::Shelf> _shelf;
    bool _reserved = false;
    bool _hasCustomer = false;
    mutable engine::Ref<ResourceDeposit> _deposit;
    engine::Ref<engine::Transform> _npcSlot;
    bool _onGround = false;
    ResourceConfigPtr _forceResourceRequirement;
};
