/*
 * Puts a drop point in front of a resource deposit and passes its news on. Jobs given to the zone
 * become a capacity and a requirement on the deposit, and the deposit's events are raised again
 * with the zone as sender, so listeners need not know the deposit. A reset empties the table and
 * returns its props to the pool.
 */
#include "items/DropZone.h"

#include "items/InventoryBase.h"
#include "items/InventoryVisualizer.h"
#include "items/Prop.h"
#include "items/ResourceDeposit.h"
#include "items/Shelf.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool dropZoneRegistered = RegisterComponent<DropZone, InteractionPoint>("DropZone", [](auto& t) {
    t.field("_npcSlot", &DropZone::_npcSlot);
    t.field("_onGround", &DropZone::_onGround);
    t.field("_forceResourceRequirement", &DropZone::_forceResourceRequirement);
});
}  // namespace

ResourceDeposit* DropZone::Deposit() const {
    // Found on first use among the relocators and then remembered. A failed search is not
    // remembered, so a deposit added later is still found.
    if (!_deposit)
        for (auto& r : relocators)
            if (auto d = dynamic_cast<ResourceDeposit*>(r.get())) {
                _deposit.reset(d);
                break;
            }
    return _deposit.get();
}

void DropZone::StartInternal() {
    InteractionPoint::StartInternal();
    if (ResourceDeposit* d = Deposit()) {
        Listen(d->RequirementSatisfied, [this](ResourceConfigPtr type) {
            // The zone's own handling comes first, so outside listeners see its result.
            OnRequirementsSatisfiedInternal(type);
            RequirementsSatisfied.Invoke(this, type);
        });
        Listen(d->RequirementDeployed, [this](ResourceConfigPtr type, int amount) { RequirementDeployed.Invoke(this, type, amount); });
        Listen(d->DeployFailed, [this](InventoryBase* carrier) { DeployFailed.Invoke(this, carrier); });
    }
    _shelf.reset(GetComponentInParent<::Shelf>(true));
    _reserved = false;
}

bool DropZone::HasJobs() const {
    ResourceDeposit* d = Deposit();
    return d && d->HasRequirements();
}

void DropZone::AddJob(const ResourceConfigPtr& type, int amount) {
    ResourceDeposit* d = Deposit();
    if (!d || !d->Inventory()) return;
    // The capacity is set first, so the requirement is never added before there is room for it.
    d->Inventory()->SetCapacity(type, amount);
    d->AddRequirement(type);
}

void DropZone::ActivateIndicator() {
    if (ResourceDeposit* d = Deposit()) d->ActivateIndicator();
}

void DropZone::ResetRequirements(bool hard) {
    if (ResourceDeposit* d = Deposit()) {
        if (InventoryBase* inv = d->Inventory()) {
            inv->ResetInventory(hard);
            d->ClearRequirements();
            // Every prop on the table goes back to the pool, and so do those still flying to it.
            std::vector<Ref<Prop>> props;
            // The list is complete before anything is released, so a release cannot disturb the
            // search. A prop can be in it twice, as a child and as a visualizer item, which is why
            // InUse is read just before each release.
            for (Prop* p : inv->GetComponentsInChildren<Prop>(true)) props.emplace_back(p);
            if (auto viz = inv->GetComponent<InventoryVisualizer>())
                for (auto& e : viz->Items())
                    if (e.obj) props.push_back(e.obj);
            for (auto& p : props)
                if (p && p->InUse) p->Release();
        } else {
            d->ClearRequirements();
        }
    }
    // Raised even when the zone has no deposit and nothing was cleared.
    RequirementsReset.Invoke(this);
}

void DropZone::ToggleCustomer(Component* customer) {
    // Null means that the customer has left; the leaving event does not say who it was.
    if (customer) {
        _hasCustomer = true;
        CustomerArrived.Invoke(customer);
    } else {
        _hasCustomer = false;
        CustomerLeft.Invoke();
    }
}
