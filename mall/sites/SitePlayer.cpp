/*
 * Finds the player by climbing from the touching collider through its parents, and judges walking
 * by the movement system or else by speed; neither function keeps state.
 */
#include "mall/sites/SitePlayer.h"

#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "characters/movement/CharacterMovementSystem.h"
#include "items/ItemFlow.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace site_player {

GameObject* PlayerOf(Collider& other) {
    GameManager* gm = GameManager::Instance();
    GameObject* playerObject = gm ? gm->Player() : nullptr;
    // The collider may sit on a child of the player's root.
    for (Transform* t = &other.transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        // The nearest matching ancestor wins, and a null playerObject matches nothing.
        if (go.GetComponent<IPlayerCarrier>() || &go == playerObject) return &go;
    }
    return nullptr;
}

bool IsMoving(const GameObject& player) {
    if (const CharacterMovementSystem* movement = player.GetComponent<CharacterMovementSystem>()) return movement->Moving();
    const IManagedPlayer* managed = player.GetComponent<IManagedPlayer>();
    // With no source of movement the player counts as standing, so payment can proceed.
    if (!managed) return false;
    const Vec3 v = managed->Velocity();
    // Compares squared speed, so the threshold is 0.01 units per second. Height is left out:
    // falling is not walking.
    return v.x * v.x + v.z * v.z > 1e-4f;
}

}  // namespace site_player
