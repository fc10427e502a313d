// The spa customer's swim: laps with its own steering while the agent is off, a random turn every
// second with a look-ahead ray, a 20-direction search while something is ahead, then the way back.
#include <cmath>

#include "characters/customers/SpaCustomerController.h"
#include "core/utils/Vec3Ext.h"
#include "items/TriggerProxy.h"
#include "mall/venues/spa/Spa.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

using namespace engine;

std::array<RaycastHit, SpaCustomerController::kRayHitBufferSize> SpaCustomerController::s_rayHits{};

namespace {

constexpr float kEndDistanceSqr = 0.25f;  // within 0.5 units of the start, in the ground plane
constexpr float kTurnPeriod = 1.f;
constexpr float kSlowDownAfter = 0.8f;
constexpr float kMaxRandomTurn = 45.f;
constexpr int kSearchDirections = 20;
// Twenty steps of 18 degrees make a full circle.
constexpr float kSearchStep = 18.f;
// With the default speed of 2 and ray scale of 2, a search ray reaches 6 units against 4 for the
// look-ahead, so a chosen direction is clear for longer than the check needs.
constexpr float kSearchRayScale = 3.f;
// Rays leave at chest height; the pool walls are triggers (the player walks in), so rays see triggers.
constexpr float kRayHeight = 0.5f;

Vec3 Horizontal(Vec3 v) { return Vec3{v.x, 0.f, v.z}; }

}  // namespace

// Returns the number of hits. Callers only ask whether it is zero, so a list cut off at the
// buffer's size changes nothing.
int SpaCustomerController::CastAhead(Vec3 direction, float distance) const {
    return Physics::RaycastNonAlloc(transform().position() + Vec3{0, kRayHeight, 0}, direction, s_rayHits, distance,
                                    _swimObstacleLayers, QueryTriggerInteraction::Collide);
}

// Movement is switched on before onEnd runs, because onEnd sets the flag on which PoolRoutine
// sends the customer walking again.
void SpaCustomerController::EndSwim(const std::function<void()>& onEnd) {
    if (Animator* animator = CharacterAnimator()) animator->SetBool("ActualSwimming", false);
    if (_movementSystem) _movementSystem->Toggle(true, this, false);
    _swimming = false;
    if (onEnd) onEnd();
}

Routine SpaCustomerController::SwimRoutine(float duration, std::function<void()> onEnd) {
    Transform& t = transform();
    if (Animator* animator = CharacterAnimator()) animator->SetBool("ActualSwimming", true);
    if (_movementSystem) _movementSystem->Toggle(false, this, false);
    _swimming = true;
    Spa* spa = ownerSpa();
    if (TriggerProxy* pool = spa ? spa->PoolTrigger() : nullptr) {
        const Vec3 towards = Horizontal(pool->transform().position() - t.position());
        if (towards.sqrMagnitude() > 1e-6f) t.setRotation(Quat::LookRotation(towards.normalized()));
    }
    const Vec3 start = t.position();
    // A reference to the member, so SwimSpeedFactor() follows the value as the loop changes it.
    float& s = _swimSpeedFactor;
    s = 1.f;
    Vec3 wanted = t.forward();
    float elapsed = 0.f;
    float turnTimer = 0.f;
    bool lookAhead = false;
    int hits = 0;
    // Chosen once per swim, so repeated searches try the same side first instead of swinging
    // between the two.
    const float side = Random::Range(0, 2) == 0 ? -1.f : 1.f;
    bool returning = false;
    bool first = true;

    while (true) {
        const float dt = Time::deltaTime();
        // The first frame's time passed before the swim began, so the timers leave it out.
        if (!first) {
            elapsed += dt;
            turnTimer += dt;
        }
        first = false;
        if (elapsed < duration) {
            // No ray is cast until the first random turn, just over a second in, so walls near the
            // starting point do not slow the entry.
            if (lookAhead) hits = CastAhead(t.forward(), _swimSpeed * _raycastScale);
        } else {
            // From here on obstacles are ignored. With a duration of 0 this happens on the first
            // pass, and the swimmer, still at its start, finishes at once.
            returning = true;
            lookAhead = false;
            hits = 0;
            if (Vec3Ext::SqrDistanceXZ(t.position(), start) <= kEndDistanceSqr) break;
            // A swimmer boxed in or circling its start would never get back: after one more swim time
            // it is put at its start.
            if (elapsed >= duration * (1.f + kReturnAllowance)) {
                // For an 8 second swim this comes 16 seconds after it began.
                t.setPosition(start);
                break;
            }
        }

        if (hits > 0) {
            // Tries straight ahead, then 18, 36 and so on up to 342 degrees towards the chosen
            // side, and takes the first free direction. If none is free the previous wanted
            // direction stays, and a swimmer still blocked searches again next frame from its new
            // heading.
            for (int i = 0; i < kSearchDirections; ++i) {
                const Vec3 candidate = Quat::AngleAxis(side * static_cast<float>(i) * kSearchStep, Vec3::up()) * t.forward();
                if (CastAhead(candidate, _swimSpeed * kSearchRayScale) == 0) {
                    wanted = candidate;
                    break;
                }
            }
        } else if (returning) {
            const Vec3 back = Horizontal(start - t.position());
            if (back.sqrMagnitude() > 1e-6f) wanted = back.normalized();
        } else if (turnTimer > kTurnPeriod) {
            lookAhead = true;
            turnTimer = 0.f;
            wanted = Quat::AngleAxis(Random::Range(-kMaxRandomTurn, kMaxRandomTurn), Vec3::up()) * t.forward();
        }

        // Moves along the current heading, not the wanted one, so a turn becomes a curve.
        t.setPosition(t.position() + t.forward() * (_swimSpeed * s * dt));

        float blend;
        // With the default transition of 0.1, clear water closes a tenth of the gap to full speed
        // each frame, while an obstacle takes away a quarter of the speed: 1, 0.75, 0.5625. In
        // clear water the last part of each turn period also slows down, ahead of the next random
        // turn.
        if (hits == 0 && (returning || turnTimer < kSlowDownAfter)) {
            s += (1.f - s) * _animFlowTransition;
            blend = returning ? 0.1f : 0.03f;
        } else if (hits > 0) {
            s += (0.f - s) * 2.5f * _animFlowTransition;
            blend = 0.1f;
        } else {
            s += (0.f - s) * _animFlowTransition;
            blend = 0.05f;
        }
        const Vec3 flatWanted = Horizontal(wanted);
        if (flatWanted.sqrMagnitude() > 1e-6f)
            t.setRotation(Quat::Slerp(t.rotation(), Quat::LookRotation(flatWanted.normalized()), blend));
        if (Animator* animator = CharacterAnimator()) animator->SetFloat("Speed", s);
        co_await NextFrame();
    }
    EndSwim(onEnd);
}
