/*
 * Runs a serve step around one spawned restaurant customer. StartStep lets ServeTutorial set
 * itself up, then reveals the supply zone of the forced item, narrows the player's inventory to
 * that item and seats the customer. From then on UpdateStep watches that customer, whose departure
 * completes the step. ResetStep forgets the customer so the step can start anew, and ExitStep
 * lifts the inventory restriction.
 */
#include "progression/tutorial/steps/ServeTutorialForced.h"

#include "characters/customers/CustomerController.h"
#include "core/gamemanager/GameManager.h"
#include "items/InventoryBase.h"
#include "mall/venues/Restaurant.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool serveTutorialForcedRegistered = RegisterComponent<ServeTutorialForced, ServeTutorial>("ServeTutorialForced", [](auto& t) {
    t.field("_forcedResource", &ServeTutorialForced::_forcedResource);
    t.field("_forceVip", &ServeTutorialForced::_forceVip);
    t.field("_zoomOnCustomer", &ServeTutorialForced::_zoomOnCustomer);
    t.field("_forceMoneybag", &ServeTutorialForced::_forceMoneybag);
});
}  // namespace

void ServeTutorialForced::StartStep() {
    ServeTutorial::StartStep();
    // If the base start already left the step completed, no customer is added and no whitelist is
    // set.
    if (_completed) return;
    auto* restaurant = dynamic_cast<Restaurant*>(Venue());
    if (!restaurant) {
        FailStep("the forced serve's venue " + _shopPath + " is not a restaurant");
        return;
    }
    if (_forcedResource) {
        restaurant->RevealSupplyZone(_forcedResource);
        if (InventoryBase* inventory = PlayerInventory()) inventory->WhitelistResources({_forcedResource});
    }
    _customer.reset(restaurant->AddCustomer(_forceVip, _forcedResource));
    // An empty _customer can mean not spawned yet or already destroyed; this flag lets UpdateStep
    // tell the two apart.
    _customerSpawned = true;
    if (!_customer) {
        FailStep("the forced serve's customer could not be seated");
        return;
    }
    if (_zoomOnCustomer)
        if (GameManager* gm = GameManager::Instance()) gm->CameraCheckout(_customer->transform(), 0, 1.5f);
}

void ServeTutorialForced::OnCustomerReady() {
    Log::Info("[TUTORIAL] Reveal");
    if (Shop* shop = Venue(); shop && _forcedResource) shop->RevealSupplyZone(_forcedResource);
}

void ServeTutorialForced::UpdateStep() {
    ServeTutorial::UpdateStep();
    // A customer destroyed before it was seen leaving (served and gone within a frame) has left too.
    CustomerController* customer = _customer.get();
    if (_customerSpawned && (!customer || customer->State() == CustomerState::Leaving)) _completed = true;
}

void ServeTutorialForced::ResetStep() {
    ServeTutorial::ResetStep();
    _customer.reset();
    _customerSpawned = false;
}

void ServeTutorialForced::ExitStep() {
    ServeTutorial::ExitStep();
    // Undoes the whitelist from StartStep, which would otherwise keep limiting the player after
    // the step.
    if (InventoryBase* inventory = PlayerInventory()) inventory->ClearWhitelist();
}
