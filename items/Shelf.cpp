#include "items/Shelf.h"

#include "core/utils/Vec3Ext.h"
#include "items/CapacityIndicator.h"
#include "items/ItemFlow.h"
#include "items/PendingPlatform.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/StaticInventory.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#ifdef ITEMS_WITH_PHYSICS
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#endif

using namespace engine;

namespace {
const bool registered = RegisterComponent<Shelf, Workplace>("Shelf", [](auto& t) {
    t.field("_deposit", &Shelf::_deposit);
    t.field("_dispenser", &Shelf::_dispenser);
    t.field("_inventory", &Shelf::_inventory);
    t.field("_indicator", &Shelf::_indicator);
#ifdef ITEMS_WITH_PHYSICS
    t.field("_interactionZone", &Shelf::_interactionZone);
    t.field("_collider", &Shelf::_collider);
#endif
});
}  // namespace

#ifdef ITEMS_WITH_PHYSICS
namespace {
// The player's character controller, or its first collider.
engine::Collider* playerBody(GameObject* player) {
    if (!player) return nullptr;
    if (auto cc = player->GetComponent<CharacterController>()) return cc;
    return player->GetComponent<engine::Collider>();
}
}  // namespace
#endif

ResourceConfigPtr Shelf::Resource() const { return _dispenser ? _dispenser->Resource() : nullptr; }

void Shelf::Start() {
#ifdef ITEMS_WITH_PHYSICS
    IItemFlowHost* host = ItemFlow::Host();
    GameObject* player = host ? host->GetPlayerObject() : nullptr;
    engine::Collider* body = playerBody(player);
    if (_collider && body) {
        Physics::IgnoreCollision(*_collider, *body, true);
        _ignoring = true;
        StartRoutine(releasePlayer());
    }
#endif
}

Routine Shelf::releasePlayer() {
#ifdef ITEMS_WITH_PHYSICS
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
#endif
    _ignoring = false;
    co_return;
}

void Shelf::OnTriggerEnter(engine::Collider& other) {
#ifdef ITEMS_WITH_PHYSICS
    if (_indicator && other.gameObject().GetComponent<IPlayerCarrier>()) _indicator->ToggleZoom(true);
#else
    (void)other;
#endif
}

void Shelf::OnTriggerExit(engine::Collider& other) {
#ifdef ITEMS_WITH_PHYSICS
    if (_indicator && other.gameObject().GetComponent<IPlayerCarrier>()) _indicator->ToggleZoom(false);
#else
    (void)other;
#endif
}
