/*
 * Completes when a unit of the chosen item goes from the player's inventory onto the market shelf
 * for it. StartStep looks up the shelf and supply zone and subscribes to the shelf inventory's
 * ResourceAdded event. UpdateStep only aims the arrows, while OnResourceAdded decides completion.
 */
#include "progression/tutorial/steps/ShelfStep.h"

#include "items/Shelf.h"
#include "items/StaticInventory.h"
#include "items/SupplyZone.h"
#include "mall/venues/market/Market.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool shelfStepRegistered = RegisterComponent<ShelfStep, TutorialStep>("ShelfStep", [](auto& t) {
    t.field("_shopPath", &ShelfStep::_shopPath);
    t.field("_resource", &ShelfStep::_resource);
});
}  // namespace

void ShelfStep::StartStep() {
    _shop.reset(FindShop(_shopPath));
    _playerInventory.reset(PlayerInventory());
    auto* market = dynamic_cast<Market*>(_shop.get());
    _shelf.reset(market && _resource ? market->GetShelfForResource(_resource) : nullptr);
    // Lets TargetsLost tell a shelf destroyed later from one that was never found.
    _hadShelf = _shelf;
    StaticInventory* shelfInventory = _shelf ? _shelf->Inventory() : nullptr;
    if (!shelfInventory) {
        FailStep("no shelf for the item in " + _shopPath);
        return;
    }
    // _shop cannot be null here, because the shelf was obtained through it. A missing supply zone
    // is no failure: the arrows then point at the shelf.
    _supply.reset(_shop->GetSupplyZoneForResource(_resource.get()));
    UpdateStep();
    ToggleArrows(true);
    // The handler holds a Ref instead of a bare pointer, so an event that arrives after the step
    // is destroyed does nothing.
    Ref<ShelfStep> self(this);
    _added = shelfInventory->ResourceAdded.Add([self](InventoryBase* source, InventoryBase*, ResourceConfigPtr type, int32_t) {
        if (ShelfStep* s = self.get()) s->OnResourceAdded(source, type);
    });
}

void ShelfStep::UpdateStep() {
    Shelf* shelf = _shelf.get();
    if (!shelf) return;
    InventoryBase* hands = _playerInventory.get();
    SupplyZone* supply = hands && hands->HasAmount(_resource, 1) ? nullptr : _supply.get();
    PointArrows(supply ? supply->transform().position() : shelf->transform().position());
}

void ShelfStep::OnResourceAdded(InventoryBase* source, const ResourceConfigPtr& type) {
    // Units stocked by workers do not count.
    if (!source || source != _playerInventory.get() || type != _resource) return;
    _added.Disconnect();
    _completed = true;
}

void ShelfStep::ResetStep() {
    TutorialStep::ResetStep();
    _added.Disconnect();
    _shelf.reset();
    _supply.reset();
    _hadShelf = false;
}
