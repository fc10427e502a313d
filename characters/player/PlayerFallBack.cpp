// The second line behind the ground's edges: a player that still got off the floor and fell is put
// back on it instead of falling for ever.
#include <limits>

#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

using namespace engine;

void PlayerController::ReturnToSpawnIfFallen() {
    const Vec3 at = transform().position();
    if (!(at.y < FallLimit)) return;
    GameManager* gm = GameManager::Instance();
    Mall* mall = gm ? gm->CurrentMall() : nullptr;
    if (!mall) return;
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < mall->SpawnPointCount(); ++i) {
        const Transform* point = mall->GetSpawnPoint(i);
        if (!point) continue;
        const Vec3 d = point->position() - at;
        const float flat = d.x * d.x + d.z * d.z;
        if (flat < best) {
            best = flat;
            nearest = i;
        }
    }
    if (nearest < 0) return;
    Transform* point = mall->GetSpawnPoint(nearest);
    if (PlayerMovementSystem* movement = Movement()) movement->WarpTo(point->position());
    else transform().setPosition(point->position());
    transform().setRotation(point->rotation());
    Log::Info(Format::Compose("[PLAYER] Fell off the floor: back at spawn point {0}", nearest));
}
