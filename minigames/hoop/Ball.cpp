/*
 * Judges a thrown ball by its contacts and reports the result to BallerGameManager. Entering a
 * trigger tagged "Car" while falling is a basket, and while rising a miss; an earlier solid
 * contact with a "Car" object makes the basket unclean.
 */
#include "minigames/hoop/Ball.h"

#include "minigames/hoop/BallerGameManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/Haptics.h"

using namespace engine;

namespace {
const bool ballRegistered = RegisterComponent<Ball, Component>("Ball");
}  // namespace

void Ball::Awake() { rigidBody.reset(GetComponent<Rigidbody2D>()); }

// A ball without a body never counts as falling, so it cannot score.
bool Ball::Falling() const { return rigidBody && rigidBody->velocity().y < 0; }

void Ball::OnTriggerEnter2D(Collider2D& other) {
    if (other.CompareTag("Car")) {
        if (Falling() && !_isMissed) {
            _isBasket = true;
            Haptics::Instance().Success();
            // The routine is started on the manager, so it does not hang on the life of this ball,
            // which is destroyed a few seconds after its throw.
            if (BallerGameManager* game = BallerGameManager::instance.get())
                game->StartRoutine(game->ScoredRoutine(!_isCollided));
        } else {
            Miss();
        }
        return;
    }
    // A scored ball that falls on through this collider must not end the streak.
    if (other.gameObject().name() == "MissCollider" && Falling() && !_isBasket && !_isMissed) Miss();
}

void Ball::OnCollisionEnter2D(const Collision2D& c) {
    if (!c.gameObject) return;
    if (c.gameObject->CompareTag("Car")) {
        Haptics::Instance().Light();
        _isCollided = true;
    } else if (c.gameObject->name() == "Ground" && !_isBasket && !_isMissed) {
        Log::Info("GROUNDMISS");
        Miss();
    }
}

void Ball::Miss() {
    _isMissed = true;
    if (BallerGameManager* game = BallerGameManager::instance.get()) game->Missed();
}
