/*
 * Ties a deposit, a dispenser and a stock together as one shelf and handles the player's presence:
 * passing through the collider at first, and the zoom of the capacity indicator. Start begins the
 * collision hold, and both OnDisable and OnDestroy release it. Moving items is left to the deposit
 * and the dispenser.
 */
#include "items/Shelf.h"

#include "items/CapacityIndicator.h"
#include "items/ItemFlow.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StaticInventory.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

using namespace engine;

namespace {
const bool shelfRegistered = RegisterComponent<Shelf, Workplace>("Shelf", [](auto& t) {
    t.field("_deposit", &Shelf::_deposit);
    t.field("_dispenser", &Shelf::_dispenser);
    t.field("_inventory", &Shelf::_inventory);
    t.field("_indicator", &Shelf::_indicator);
    t.field("_interactionZone", &Shelf::_interactionZone);
    t.field("_collider", &Shelf::_collider);
});
}  // namespace

namespace {
// The player's character controller, or its first collider.
engine::Collider* playerBody(GameObject* player) {
    if (!player) return nullptr;
    if (auto cc = player->GetComponent<CharacterController>()) return cc;
    return player->GetComponent<engine::Collider>();
}
}  // namespace

// The shelf stores no item type of its own, so without a dispenser the answer is null.
ResourceConfigPtr Shelf::Resource() const { return _dispenser ? _dispenser->Resource() : nullptr; }

void Shelf::Start() {
    IItemFlowHost* host = ItemFlow::Host();
    // With no host, player or body to ignore, no hold begins and the shelf is solid from the
    // start.
    engine::Collider* body = playerBody(host ? host->GetPlayerObject() : nullptr);
    // Solid to the player again once it is more than 1 unit from the shelf on the ground.
    if (_collider && body) _playerGate.HoldUntilFarther(*this, *_collider, *body, 1.f);
}

void Shelf::OnDisable() { _playerGate.Release(); }

void Shelf::OnDestroy() { _playerGate.Release(); }

void Shelf::OnTriggerEnter(engine::Collider& other) {
    // The component is looked up on the collider's own object, so other carriers do not affect the
    // zoom.
    if (_indicator && other.gameObject().GetComponent<IPlayerCarrier>()) _indicator->ToggleZoom(true);
}

void Shelf::OnTriggerExit(engine::Collider& other) {
    if (_indicator && other.gameObject().GetComponent<IPlayerCarrier>()) _indicator->ToggleZoom(false);
}
