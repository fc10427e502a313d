#pragma once
// Lets an object appear where the player stands without shoving it aside: collisions between the
// object's collider and the player's capsule are off until the player has walked clear of it.
#include "platform/physics/Collider.h"
#include "platform/runtime/Component.h"

namespace engine {
class CharacterController;
}

class PlayerCollisionDelay : public engine::Component {
public:
    void Awake() override;

    engine::Ref<engine::Collider> _collider;

    // Clearance beyond which collisions come back: the collider's ground-plane half-diagonal plus the
    // capsule's radius. Computed once when the watch starts; 0 before.
    float clearance() const { return _clearance; }
    bool watching() const { return _watching; }

private:
    engine::Routine RestoreWhenClear(engine::Ref<engine::CharacterController> player);
    float _clearance = 0;
    bool _watching = false;
};
