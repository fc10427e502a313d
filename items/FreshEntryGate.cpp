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

float GateGroundDistance(const Collider& zone, const CharacterController& capsule) {
    const Vec3 p = capsule.transform().position();
    const Vec3 c = zone.ClosestPoint(p);
    return std::hypot(p.x - c.x, p.z - c.z);
}

// Waits until the capsule is farther than `clearance` from the zone, then lets the two touch again. Either
// side going away ends the watch: a destroyed collider keeps no ignore entries.
Routine GateWatch(Ref<Collider> zone, Ref<CharacterController> capsule, float clearance) {
    while (true) {
        Collider* z = zone.get();
        CharacterController* c = capsule.get();
        if (!z || !c) co_return;
        if (GateGroundDistance(*z, *c) > clearance) {
            Physics::IgnoreCollision(*z, *c, false);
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
    return GateGroundDistance(zone, *capsule) <= capsule->radius();
}

bool FreshEntryGate::HoldIfUnderPlayer(Component& owner, Collider& zone) {
    if (Holding()) return true;
    if (!owner.isActiveAndEnabled() || !PlayerStandsOn(zone)) return false;
    HoldUntilClear(owner, zone, 0.f);
    return true;
}

void FreshEntryGate::HoldUntilClear(Component& owner, Collider& zone, float clearance) {
    CharacterController* capsule = PlayerCapsule();
    if (!capsule || !owner.gameObject().activeInHierarchy()) return;
    Release();
    _owner.reset(&owner);
    _zone.reset(&zone);
    _capsule.reset(capsule);
    Physics::IgnoreCollision(zone, *capsule, true);
    _watch = owner.StartRoutine(GateWatch(_zone, _capsule, clearance + capsule->radius()));
}

void FreshEntryGate::Release() {
    // A watch left running would lift a later hold of the same pair too early.
    if (Component* owner = _owner.get(); owner && _watch.running()) owner->StopRoutine(_watch);
    _watch.reset();
    _owner.reset();
    Collider* zone = _zone.get();
    CharacterController* capsule = _capsule.get();
    if (zone && capsule) Physics::IgnoreCollision(*zone, *capsule, false);
    _zone.reset();
    _capsule.reset();
}
