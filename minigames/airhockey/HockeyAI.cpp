/*
 * Eases the opponent's mallet toward the puck on every Update while a game is on: x follows the
 * puck, z aims at the stored depth _randomZ or at the puck itself. The tracking flag picks between
 * the two. StartingHit clears it for a timed charge, and Puck's contacts set it again or draw a
 * new depth.
 */
#include "minigames/airhockey/HockeyAI.h"

#include <algorithm>

#include "minigames/airhockey/AirHockeyController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool hockeyAIRegistered = RegisterComponent<HockeyAI, Component>("HockeyAI", [](auto& t) {
    t.field("lerpDuration", &HockeyAI::lerpDuration);
    t.field("randomMin", &HockeyAI::randomMin);
    t.field("randomMax", &HockeyAI::randomMax);
    t.field("_randomZ", &HockeyAI::_randomZ);
    t.field("hitStrenght", &HockeyAI::hitStrenght);
});
}  // namespace

void HockeyAI::Update() {
    AirHockeyController* game = AirHockeyController::instance.get();
    GameObject* puck = currentPuck.get();
    if (!game || !game->isGameStarted || !puck) return;
    const Vec3 own = transform().position();
    const Vec3 p = puck->transform().position();
    const Vec3 target{p.x, own.y, _isTrackingPuck ? _randomZ : p.z};
    // The share is taken per Update call and capped at the target: lerpDuration 0.2 gives 0.2
    // guarding and 0.6 charging, while 0.5 gives 1 when charging.
    const float share = std::clamp(_isTrackingPuck ? lerpDuration : 3 * lerpDuration, 0.f, 1.f);
    const Vec3 next = Vec3::Lerp(own, target, share);
    if (Rigidbody* rb = GetComponent<Rigidbody>(); rb && rb->isKinematic()) rb->MovePosition(next);
    else transform().setPosition(next);
}

void HockeyAI::StartingHit() {
    // A charge still pending is dropped first, or its last step would cut the new one short.
    StopRoutine(_startingHit);
    _startingHit = StartRoutine(StartingHitRoutine());
}

Routine HockeyAI::StartingHitRoutine() {
    co_await WaitForSeconds(1.f);
    _isTrackingPuck = false;
    co_await WaitForSeconds(1.5f);
    _isTrackingPuck = true;
}

void HockeyAI::RandomizeZ() { _randomZ = Random::Range(randomMin, randomMax); }
