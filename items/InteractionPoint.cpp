/*
 * Connects a zone's triggers with its relocators. Enter and exit events from the proxies, as well
 * as the periodic sweep, look up the inventory on the collider's object and pass it to each
 * relocator. Start prepares the buffer and subscriptions before the sweep begins, and OnEnable
 * restarts the sweep afterwards. The sweep only registers; leaving is handled by the exit event or
 * a direct UnregisterCarrier call.
 */
#include "items/InteractionPoint.h"

#include "items/InventoryBase.h"
#include "items/ResourceRelocator.h"
#include "items/TriggerProxy.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Serialize.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace {
const bool interactionPointRegistered = RegisterComponent<InteractionPoint, Component>("InteractionPoint", [](auto& t) {
    t.field("relocators", &InteractionPoint::relocators);
    t.field("_collider", &InteractionPoint::_collider);
    t.field("_npcColliderProxy", &InteractionPoint::_npcColliderProxy);
    t.field("_playerColliderProxy", &InteractionPoint::_playerColliderProxy);
});
}  // namespace

InventoryBase* InteractionPoint::GetAuthorizedInvetory(GameObject& object) const { return object.GetComponent<InventoryBase>(); }

engine::Collider* InteractionPoint::Collider() const { return _collider.get(); }

// Null is accepted because colliders without an inventory on their object also reach the zone.
// Empty relocator slots are skipped.
void InteractionPoint::RegisterCarrier(InventoryBase* carrier) {
    if (!carrier) return;
    for (auto& r : relocators)
        if (r) r->Register(carrier);
}

void InteractionPoint::UnregisterCarrier(InventoryBase* carrier) {
    if (!carrier) return;
    for (auto& r : relocators)
        if (r) r->Unregister(carrier);
}

void InteractionPoint::OnZoneEnter(engine::Collider& other) {
    RegisterCarrier(GetAuthorizedInvetory(other.gameObject()));
}

void InteractionPoint::OnZoneExit(engine::Collider& other) {
    UnregisterCarrier(GetAuthorizedInvetory(other.gameObject()));
}

void InteractionPoint::Start() {
    // Sized before the first sweep, since its length caps the hits: at most 10 colliders are taken
    // per sweep.
    _physicsBuffer.assign(PhysicsBufferSize, nullptr);
    auto subscribe = [this](TriggerProxy& proxy) {
        Listen(proxy.TriggerEnter, [this](engine::Collider& c) { OnZoneEnter(c); });
        Listen(proxy.TriggerExit, [this](engine::Collider& c) { OnZoneExit(c); });
    };
    if (_npcColliderProxy) subscribe(*_npcColliderProxy);
    // When both proxies sit on the same object, only the first is subscribed; otherwise one entry
    // could register the carrier twice.
    if (_playerColliderProxy && &_playerColliderProxy->gameObject() != (_npcColliderProxy ? &_npcColliderProxy->gameObject() : nullptr))
        subscribe(*_playerColliderProxy);
    // Until this is set, OnEnable starts no sweep, so none can run on an unsized buffer.
    _started = true;
    startSweep();
    // Comes last so that derived zones find the subscriptions and buffer ready.
    StartInternal();
}

// Hiding the zone stops its routines; a zone shown again sweeps at once and every 2 s from then on.
void InteractionPoint::OnEnable() {
    if (_started) startSweep();
}

void InteractionPoint::startSweep() {
    // Stops a loop that is still running, so that two never sweep side by side.
    if (_sweep.running()) StopRoutine(_sweep);
    _sweep = StartRoutine(sweepLoop());
}

Routine InteractionPoint::sweepLoop() {
    while (true) {
        // Sweeps before waiting, so NPCs already in the zone need not wait out the first interval.
        SweepForNpcs();
        co_await WaitForSeconds(SweepInterval);
    }
}

void InteractionPoint::SweepForNpcs() {
    engine::Collider* zone = _collider.get();
    if (!zone) return;
    int mask = LayerMask::GetMask({"NPC"});
    Transform& t = transform();
    int found = 0;
    // Neither volume follows the object's scale, as the zones are authored.
    if (auto box = dynamic_cast<BoxCollider*>(zone)) {
        // The query takes half extents, hence the 0.5: a box 4 wide reaches 2 to each side of its
        // centre.
        found = Physics::OverlapBoxNonAlloc(t.position() + box->center(), box->size() * 0.5f, std::span<engine::Collider*>(_physicsBuffer), t.rotation(), mask,
                                            QueryTriggerInteraction::Collide);
    } else if (auto sphere = dynamic_cast<SphereCollider*>(zone)) {
        found = Physics::OverlapSphereNonAlloc(t.position() + sphere->center(), sphere->radius(), std::span<engine::Collider*>(_physicsBuffer), mask,
                                               QueryTriggerInteraction::Collide);
    } else {
        // Zones of another collider shape get no sweep and depend on their triggers alone.
        return;
    }
    // Only the first found entries belong to this sweep; later ones may be left from an earlier
    // one. An NPC that stays is passed to Register again on each sweep.
    for (int i = 0; i < found; ++i)
        if (engine::Collider* c = _physicsBuffer[static_cast<size_t>(i)]) RegisterCarrier(GetAuthorizedInvetory(c->gameObject()));
}
