/*
 * Leads the player through supplying a shop's drop zones until _count of them have been satisfied.
 * With nothing picked, UpdateStep takes the first available zone and the first item it requires;
 * on later updates it aims the arrows at that zone if the player carries the item, otherwise at
 * the item's supply zone. RequirementsSatisfied drops the pick and raises the count, so the next
 * update picks afresh. Customer creation is switched at the start and the exit as the flags ask.
 */
#include "progression/tutorial/steps/ServeTutorial.h"

#include "items/DropZone.h"
#include "items/InventoryBase.h"
#include "items/ResourceDeposit.h"
#include "items/SupplyZone.h"
#include "mall/venues/Shop.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool serveTutorialRegistered = RegisterComponent<ServeTutorial, TutorialStep>("ServeTutorial", [](auto& t) {
    t.field("_count", &ServeTutorial::_count);
    t.field("_shopPath", &ServeTutorial::_shopPath);
    t.field("_stopRegularCustomerSpawn", &ServeTutorial::_stopRegularCustomerSpawn);
    t.field("_restartRegularCustomerSpawn", &ServeTutorial::_restartRegularCustomerSpawn);
    t.field("_forceHideAllResources", &ServeTutorial::_forceHideAllResources);
    t.field("_startCustomerSpawn", &ServeTutorial::_startCustomerSpawn);
});
}  // namespace

void ServeTutorial::StartStep() {
    _served = 0;
    _playerInventory.reset(PlayerInventory());
    _shop.reset(FindShop(_shopPath));
    _hadShop = _shop;
    Shop* shop = StartAtVenue(_shop.get(), _shopPath, _stopRegularCustomerSpawn);
    if (!shop) return;
    if (_forceHideAllResources) {
        Log::Info("[TUTORIAL] Hide supplies");
        shop->HideAllSupplies();
    }
    // Runs after the pause in StartAtVenue, so with both flags set customer creation ends up on.
    if (_startCustomerSpawn) shop->ToggleCustomerCreation(true);
}

void ServeTutorial::UpdateStep() {
    Shop* shop = _shop.get();
    if (!shop) return;
    // A picked zone destroyed under the step (its table rebuilt, say): pick again.
    if (_picked && !_pick) ForgetPick();
    if (!_picked) {
        std::vector<DropZone*> zones = shop->GetAvailableDropZones();
        ResourceDeposit* deposit = zones.empty() ? nullptr : zones.front()->Deposit();
        std::vector<InventoryEntry> items = deposit ? deposit->GetRequiredItems() : std::vector<InventoryEntry>{};
        if (items.empty()) {
            // Nothing needs supplying at the moment; the arrows stay hidden and the next update
            // looks again.
            ToggleArrows(false);
            return;
        }
        DropZone* zone = zones.front();
        _pick.reset(zone);
        _picked = true;
        // Fixed for as long as the pick lasts: the arrows follow this one item even if the deposit
        // requires several.
        _requiredResource = items.front().Config();
        Ref<ServeTutorial> self(this);
        _pickConnection = zone->RequirementsSatisfied.Add([self](DropZone* z, ResourceConfigPtr) {
            if (ServeTutorial* s = self.get()) s->OnRequirementsSatisfied(z);
        });
        OnDropZonePicked();
        // The arrows are first aimed on the following update, through the branch for a standing
        // pick.
        return;
    }
    InventoryBase* inventory = _playerInventory.get();
    Vec3 target = _pick->transform().position();
    // One unit in hand is enough to send the player to the zone, however many it requires.
    if (!(inventory && inventory->HasAmount(_requiredResource, 1))) {
        // The supply zone is kept once found. While there is none, the lookup repeats on each
        // update and the arrows stay on the drop zone.
        if (!_supply) {
            OnCustomerReady();
            _supply.reset(shop->GetSupplyZoneForResource(_requiredResource.get()));
        }
        if (SupplyZone* supply = _supply.get()) target = supply->transform().position();
    }
    PointArrows(target);
    ToggleArrows(true);
}

void ServeTutorial::OnRequirementsSatisfied(DropZone*) {
    // Dropping the connection first means a zone counts once per pick. With _count at 2, the first
    // zone leaves _served at 1 and the second completes the step.
    ForgetPick();
    ++_served;
    if (_served >= _count) _completed = true;
}

// The handles and the flag are cleared together, because UpdateStep reads _picked with an empty
// _pick as a zone destroyed under the step.
void ServeTutorial::ForgetPick() {
    _pickConnection.Disconnect();
    _pick.reset();
    _supply.reset();
    _picked = false;
}

bool ServeTutorial::TargetsLost() const { return _hadShop && !_shop; }

void ServeTutorial::ResetStep() {
    TutorialStep::ResetStep();
    ForgetPick();
}

void ServeTutorial::ExitStep() {
    TutorialStep::ExitStep();
    ForgetPick();
    // Creation is resumed only by a step that was set to pause it, and only if the venue still
    // exists.
    if (_stopRegularCustomerSpawn && _restartRegularCustomerSpawn)
        if (Shop* shop = _shop.get()) {
            Log::Info(Format::Compose("[TUTORIAL] Customer spawn resume for {0}", shop->Id()));
            shop->ToggleCustomerCreation(true);
        }
}
