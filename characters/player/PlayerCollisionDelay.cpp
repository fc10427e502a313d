#include "characters/player/PlayerCollisionDelay.h"

#include <cmath>

#include "items/ItemFlow.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool playerCollisionDelayRegistered = RegisterComponent<PlayerCollisionDelay, Component>("PlayerCollisionDelay", [](auto& t) {
    t.field("_collider", &PlayerCollisionDelay::_collider);
});

float delayGroundDistance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }
}  // namespace

void PlayerCollisionDelay::Awake() {
    IItemFlowHost* host = ItemFlow::Host();
    GameObject* player = host ? host->GetPlayerObject() : nullptr;
    CharacterController* capsule = player ? player->GetComponent<CharacterController>() : nullptr;
    if (!_collider || !capsule) return;
    Physics::IgnoreCollision(*_collider, *capsule, true);
    StartRoutine(RestoreWhenClear(Ref<CharacterController>(capsule)));
}

Routine PlayerCollisionDelay::RestoreWhenClear(Ref<CharacterController> player) {
    _watching = true;
    const Vec3 extents = _collider->bounds().extents;
    _clearance = std::sqrt(extents.x * extents.x + extents.z * extents.z) + player->radius();
    // Either side may go away while the player is still inside; then there is nothing to restore.
    while (_collider && player) {
        const Vec3 at = player->transform().position();
        if (delayGroundDistance(at, _collider->ClosestPoint(at)) > _clearance) {
            Physics::IgnoreCollision(*_collider, *player, false);
            break;
        }
        co_await NextFrame();
    }
    _watching = false;
}
