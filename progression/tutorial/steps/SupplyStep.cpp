/*
 * Counts the units that a supply zone's dispenser hands to the player and completes at _count.
 * StartStep finds the zone and subscribes to its dispenser, OnDeployed keeps the running total,
 * and UpdateStep aims the arrows at the zone or the exit. The optional camera pan lives in
 * Reminder, which StartStep also calls once itself.
 */
#include "progression/tutorial/steps/SupplyStep.h"

#include "core/gamemanager/GameManager.h"
#include "items/InventoryBase.h"
#include "items/ResourceDispenser.h"
#include "items/SupplyZone.h"
#include "mall/venues/Shop.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool supplyStepRegistered = RegisterComponent<SupplyStep, TutorialStep>("SupplyStep", [](auto& t) {
    t.field("_count", &SupplyStep::_count);
    t.field("_shopPath", &SupplyStep::_shopPath);
    t.field("_resource", &SupplyStep::_resource);
    t.field("_cameraPan", &SupplyStep::_cameraPan);
});
}  // namespace

void SupplyStep::StartStep() {
    _shop.reset(FindShop(_shopPath));
    _playerInventory.reset(PlayerInventory());
    _supply.reset(_shop && _resource ? _shop->GetSupplyZoneForResource(_resource.get()) : nullptr);
    // Lets TargetsLost tell a zone destroyed later from one that was never found.
    _hadSupply = _supply;
    ResourceDispenser* dispenser = _supply ? _supply->Dispenser() : nullptr;
    if (!dispenser) {
        FailStep("no supply zone for the item in " + _shopPath);
        return;
    }
    // A restarted step counts from zero, because ResetStep leaves the old total in place.
    _totalDeployed = 0;
    UpdateStep();
    ToggleArrows(true);
    Reminder();
    Ref<SupplyStep> self(this);
    _deployed = dispenser->RequirementDeployed.Add([self](ResourceConfigPtr, InventoryBase* receiver, int amount) {
        if (SupplyStep* s = self.get()) s->OnDeployed(receiver, amount);
    });
}

void SupplyStep::UpdateStep() {
    SupplyZone* supply = _supply.get();
    if (!supply) return;
    InventoryBase* inventory = _playerInventory.get();
    Transform* exit = _shop ? _shop->ExitTransform() : nullptr;
    // Full hands cannot take more units, so the player is sent out to unload; without an exit
    // transform the arrows stay on the zone.
    const bool handsFull = inventory && inventory->AvailableSpace() == 0;
    PointArrows(handsFull && exit ? exit->position() : supply->transform().position());
}

void SupplyStep::OnDeployed(InventoryBase* receiver, int amount) {
    // Units handed to other carriers do not count.
    if (!receiver || receiver != _playerInventory.get()) return;
    _totalDeployed += amount;
    // The total may overshoot: with _count 3, two handouts of 2 give 2, then 4, and the second one
    // completes the step.
    if (_totalDeployed < _count) return;
    _deployed.Disconnect();
    _completed = true;
}

void SupplyStep::Reminder() {
    if (!_cameraPan) return;
    if (SupplyZone* supply = _supply.get())
        if (GameManager* gm = GameManager::Instance()) gm->CameraCheckout(supply->transform().position(), 0, 1.f);
}

void SupplyStep::ResetStep() {
    TutorialStep::ResetStep();
    _deployed.Disconnect();
    _supply.reset();
    _hadSupply = false;
}
