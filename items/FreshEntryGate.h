#pragma once
// Zones that pay, open or start something while the player stands in them (construction sites, upgrade
// areas such as an idle box's collect zone, pickups that open a prompt) act on a new entry only. A zone that appears, or is switched
// on, where the player already stands holds off contact with the player's capsule until the player has
// been outside it; the next entry then counts as usual.
//
// The gate is a member of the zone's component, which owns the watch routine. A routine stops when its
// owner's object goes inactive or the owner goes, so the owner releases the gate in OnDisable and in
// OnDestroy (a hold can start while the component itself is switched off): a held-off contact must never
// outlive the watch that would restore it. Solid things that may appear on the player (a shelf, a crate)
// hold off the player's body the same way until it has walked clear of them.
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class CharacterController;
class Collider;
class Component;
}  // namespace engine

class FreshEntryGate {
public:
    // The player's capsule (the game manager's player object), or none.
    static engine::CharacterController* PlayerCapsule();
    // Whether the active player's capsule stands on the zone now (ground-plane distance within its radius).
    static bool PlayerStandsOn(const engine::Collider& zone);

    // Holds off contact when the player stands on the zone now; returns whether it holds. A hold already
    // running is kept.
    bool HoldIfUnderPlayer(engine::Component& owner, engine::Collider& zone);
    // Holds off contact wherever the player stands, until its ground-plane distance to the zone exceeds
    // `clearance` (plus the capsule's radius).
    void HoldUntilClear(engine::Component& owner, engine::Collider& zone, float clearance);
    // Holds off contact between the zone and `body` until the body's ground-plane distance to the zone
    // exceeds `distance`.
    void HoldUntilFarther(engine::Component& owner, engine::Collider& zone, engine::Collider& body, float distance);
    // Contact back at once.
    void Release();
    bool Holding() const { return _watch.running(); }

private:
    engine::RoutineHandle _watch;
    engine::Ref<engine::Component> _owner;
    engine::Ref<engine::Collider> _zone;
    engine::Ref<engine::Collider> _body;
};
