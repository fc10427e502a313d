#include "items/Shelf.h"

#include "core/utils/Vec3Ext.h"
#include "items/CapacityIndicator.h"
#include "items/ItemFlow.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StaticInventory.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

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

ResourceConfigPtr Shelf::Resource() const { return _dispenser ? _dispenser->Resource() : nullptr; }

void Shelf::Start() {
    IItemFlowHost* host = ItemFlow::Host();
    GameObject* player = host ? host->GetPlayerObject() : nullptr;
    engine::Collider* body = playerBody(player);
    if (_collider && body) {
        Physics::IgnoreCollision(*_collider, *body, true);
        _ignoring = true;
        StartRoutine(releasePlayer());
    }
}

Routine Shelf::releasePlayer() {
    while (true) {
        IItemFlowHost* host = ItemFlow::Host();
        GameObject* player = host ? host->GetPlayerObject() : nullptr;
        engine::Collider* body = playerBody(player);
        if (!player || !body || !_collider) break;
        Vec3 p = player->transform().position();
        if (Vec3Ext::SqrDistanceXZ(p, _collider->ClosestPoint(p)) > 1.f) {
            Physics::IgnoreCollision(*_collider, *body, false);
            break;
        }
        co_await NextFrame();
    }
    _ignoring = false;
    co_return;
}

void Shelf::OnTriggerEnter(engine::Collider& other) {
    if (_indicator && other.gameObject().GetComponent<IPlayerCarrier>()) _indicator->ToggleZoom(true);
}

void Shelf::OnTriggerExit(engine::Collider& other) {
    if (_indicator && other.gameObject().GetComponent<IPlayerCarrier>()) _indicator->ToggleZoom(false);
}
