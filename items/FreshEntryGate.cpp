/*
 * Holds off contact between a zone and a body until the body has moved away, so that standing
 * there already does not count as entering. The Hold methods all end in HoldUntilFarther, which
 * ignores the pair's collisions and starts a per-frame watch on the owner. The watch restores
 * contact once the distance is exceeded; Release does so at once and stops the watch.
 */
#include "items/FreshEntryGate.h"

#include <cmath>

#include "core/gamemanager/GameManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {

// Height is left out: a body at (3, 5, 4) whose closest zone point is (0, 1, 0) is 5 away.
float GateGroundDistance(const Collider& zone, const Collider& body) {
    const Vec3 p = body.transform().position();
    const Vec3 c = zone.ClosestPoint(p);
    return std::hypot(p.x - c.x, p.z - c.z);
}

// Waits until the body is farther than `distance` from the zone, then lets the two touch again. Either
// side going away ends the watch: a destroyed collider keeps no ignore entries.
Routine GateWatch(Ref<Collider> zone, Ref<Collider> body, float distance) {
    while (true) {
        // Resolved anew each frame, as either collider may be destroyed during the wait.
        Collider* z = zone.get();
        Collider* b = body.get();
        if (!z || !b) co_return;
        if (GateGroundDistance(*z, *b) > distance) {
            Physics::IgnoreCollision(*z, *b, false);
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace

CharacterController* FreshEntryGate::PlayerCapsule() {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    return player ? player->GetComponent<CharacterController>() : nullptr;
}

bool FreshEntryGate::PlayerStandsOn(const Collider& zone) {
    const CharacterController* capsule = PlayerCapsule();
    if (!capsule || !capsule->isActiveAndEnabled()) return false;
    // A distance equal to the radius still counts as standing; the watch restores contact only
    // beyond it, so the two tests never overlap.
    return GateGroundDistance(zone, *capsule) <= capsule->radius();
}

bool FreshEntryGate::HoldIfUnderPlayer(Component& owner, Collider& zone) {
    if (Holding()) return true;
    if (!owner.isActiveAndEnabled() || !PlayerStandsOn(zone)) return false;
    HoldUntilClear(owner, zone, 0.f);
    return true;
}

void FreshEntryGate::HoldUntilClear(Component& owner, Collider& zone, float clearance) {
    // Without a player capsule nothing is held. A clearance of 0.5 with a radius of 0.3 holds
    // until the distance passes 0.8.
    if (CharacterController* capsule = PlayerCapsule()) HoldUntilFarther(owner, zone, *capsule, clearance + capsule->radius());
}

void FreshEntryGate::HoldUntilFarther(Component& owner, Collider& zone, Collider& body, float distance) {
    // An inactive object could not run the watch, and contact would stay off.
    if (!owner.gameObject().activeInHierarchy()) return;
    // Gives an earlier pair its contact back before the references to it are overwritten.
    Release();
    _owner.reset(&owner);
    _zone.reset(&zone);
    _body.reset(&body);
    // Must precede the watch: if the body is already far enough, the watch's restore has to come
    // last.
    Physics::IgnoreCollision(zone, body, true);
    _watch = owner.StartRoutine(GateWatch(_zone, _body, distance));
}

void FreshEntryGate::Release() {
    // A watch left running would lift a later hold of the same pair too early.
    if (Component* owner = _owner.get(); owner && _watch.running()) owner->StopRoutine(_watch);
    _watch.reset();
    _owner.reset();
    Collider* zone = _zone.get();
    Collider* body = _body.get();
    if (zone && body) Physics::IgnoreCollision(*zone, *body, false);
    _zone.reset();
    _body.reset();
}
