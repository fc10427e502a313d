#pragma once
// Lets an object appear where the player stands without shoving it aside: collisions between the
// object's collider and the player's capsule are off until the player has walked clear of it. The
// watch stops with the object, so going inactive or away lets the player touch the collider again.
#include "items/FreshEntryGate.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Component.h"

class PlayerCollisionDelay : public engine::Component {
public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Ref<engine::Collider> _collider;

    // Clearance beyond which collisions come back: the collider's ground-plane half-diagonal plus the
    // capsule's radius. Computed once when the watch starts; 0 before.
    float clearance() const { return _clearance; }
    bool watching() const { return _gate.Holding(); }

private:
    FreshEntryGate _gate;
    float _clearance = 0;
};
