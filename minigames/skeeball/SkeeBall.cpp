/*
 * Turns one swipe into a physics throw and reports the result to the lane's manager. Update does
 * nothing until Setup has run; then a press records the start of the swipe and the release calls
 * Throw, which sets ballShot for good, pushes the body, tells the manager and starts the ball's
 * time limit. From there the physics callbacks take over: contact with the ramp or back switches
 * the rolling sound, and the first hole reports its points and removes the ball.
 */
#include "minigames/skeeball/SkeeBall.h"

#include "minigames/skeeball/SkeeBallAim.h"
#include "minigames/skeeball/SkeeBallManager.h"
#include "minigames/skeeball/SkeeBallPointTrigger.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {
const bool skeeBallRegistered = RegisterComponent<SkeeBall, Component>("SkeeBall", [](auto& t) {
    t.field("minimumMultiplier", &SkeeBall::minimumMultiplier);
    t.field("maximumMultiplier", &SkeeBall::maximumMultiplier);
    t.field("swipeTimeNormal", &SkeeBall::swipeTimeNormal);
    t.field("aimAmountMinimum", &SkeeBall::aimAmountMinimum);
    t.field("aimAmountMaximum", &SkeeBall::aimAmountMaximum);
    t.field("bestShots", &SkeeBall::bestShots);
    t.field("hitSound", &SkeeBall::hitSound);
    t.field("rollSound", &SkeeBall::rollSound);
    t.field("force", &SkeeBall::force);
});
}  // namespace

void SkeeBall::Setup(SkeeBallManager* owner) {
    manager.reset(owner);
    if (owner) {
        ramp = owner->ramp;
        back = owner->back;
    }
    // Set even without an owner: such a ball can still be thrown, but it reports to nobody.
    initialized = true;
}

Routine SkeeBall::DestroyAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    Destroy(&gameObject());
}

void SkeeBall::Update() {
    if (!initialized) return;
    if (AudioSource* roll = rollSound.get()) {
        const Rigidbody* body = GetComponent<Rigidbody>();
        // The volume is the ball's speed, so a ball at rest is silent even while its sound plays.
        roll->volume = rollOn && body ? body->velocity().magnitude() : 0.f;
    }
    if (ballShot) return;
    if (Input::GetMouseButtonDown(0)) {
        // A press on the interface (the quit button, the top bar, a panel) is the interface's, not a swipe.
        startSet = !EventSystem::current().IsPointerOverGameObject();
        startPos = Input::mousePosition();
        startTime = Time::time();
    }
    if (Input::GetMouseButtonUp(0) && startSet) {
        endPos = Input::mousePosition();
        // The aim is drawn anew for each throw, so the same swipe can be pulled more or less
        // toward the best shot.
        Throw(Time::time() - startTime, Random::Range(aimAmountMinimum, aimAmountMaximum));
    }
}

void SkeeBall::Throw(float duration, float aim) {
    // Throw can also be called from outside Update; a second call would push the ball again and
    // take another ball off the manager's count.
    if (ballShot) return;
    ballShot = true;
    const SkeeBallAim::SwipeTuning tuning{minimumMultiplier, maximumMultiplier, swipeTimeNormal};
    const Vec3 v = SkeeBallAim::SwipeVelocity(endPos - startPos, duration, static_cast<float>(Screen::height()), tuning);
    const Vec3 best = SkeeBallAim::BestShot(bestShots, v);
    if (rollSound) rollSound->Play();
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        // The ball must leave its kinematic state before the impulse, which would otherwise have
        // no effect. Continuous detection keeps a fast ball from passing through thin colliders
        // between physics steps.
        body->setIsKinematic(false);
        body->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
        body->AddForce(SkeeBallAim::Impulse(v, best, aim), ForceMode::Impulse);
    }
    if (SkeeBallManager* owner = manager.get()) owner->BallShot();
    StartRoutine(DestroyAfter(LifeAfterThrow));
}

bool SkeeBall::IsLane(const GameObject* go) const { return go && (go == ramp.get() || go == back.get()); }

void SkeeBall::OnCollisionEnter(const Collision& c) {
    if (hitSound) hitSound->Play();
    if (IsLane(c.gameObject)) rollOn = true;
}

void SkeeBall::OnCollisionExit(const Collision& c) {
    if (IsLane(c.gameObject)) rollOn = false;
}

void SkeeBall::OnTriggerEnter(Collider& other) {
    SkeeBallPointTrigger* hole = other.GetComponent<SkeeBallPointTrigger>();
    if (!hole) return;
    Log::Info(other.gameObject().name());
    // The ball lives on for 0.01 s after scoring, so this flag keeps a second hole touched in that
    // time from scoring too.
    if (destroyed) return;
    destroyed = true;
    if (SkeeBallManager* owner = manager.get()) owner->BallFinished(hole);
    StartRoutine(DestroyAfter(0.01f));
}
