/*
 * Starts a gate in Awake that holds between the collider and the player's capsule until they are
 * far enough apart, and releases it on disable or destroy. If the collider, the host, the player
 * or its capsule is absent, no watch starts and the clearance stays 0.
 */
#include "characters/player/PlayerCollisionDelay.h"

#include <cmath>

#include "items/ItemFlow.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool playerCollisionDelayRegistered = RegisterComponent<PlayerCollisionDelay, Component>("PlayerCollisionDelay", [](auto& t) {
    t.field("_collider", &PlayerCollisionDelay::_collider);
});
}  // namespace

void PlayerCollisionDelay::Awake() {
    IItemFlowHost* host = ItemFlow::Host();
    GameObject* player = host ? host->GetPlayerObject() : nullptr;
    CharacterController* capsule = player ? player->GetComponent<CharacterController>() : nullptr;
    if (!_collider || !capsule) return;
    const Vec3 extents = _collider->bounds().extents;
    // Extents of 3 by 4 and a radius of 0.5 give 5 + 0.5 = 5.5.
    _clearance = std::sqrt(extents.x * extents.x + extents.z * extents.z) + capsule->radius();
    _gate.HoldUntilFarther(*this, *_collider, *capsule, _clearance);
}

void PlayerCollisionDelay::OnDisable() { _gate.Release(); }

void PlayerCollisionDelay::OnDestroy() { _gate.Release(); }
