/*
 * Steers the player's bike, sets the shared speed boost of the road from that steering, and ends
 * the run when the bike meets a car. While the manager's isPlaying is set, each Update turns the
 * drag into a sideways move, eases the manager's speedBoost, refreshes the speed readout and leans
 * the bike. Contact with a car clears isPlaying, which stops the steering and keeps a second car
 * from crashing the bike again. The crash then lets the boost run out, throws the rider, frees the
 * bike's body and hands the top speed to the manager's EndGame.
 */
#include "minigames/moto/MotorCycle.h"

#include <algorithm>
#include <cmath>

#include "minigames/moto/MotoGameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/vendors/Haptics.h"

using namespace engine;

namespace {
const bool motorCycleRegistered = RegisterComponent<MotorCycle, Component>("MotorCycle", [](auto& t) {
    t.field("controller", &MotorCycle::controller);
    t.field("xLimit", &MotorCycle::xLimit);
    t.field("horizontalSpeed", &MotorCycle::horizontalSpeed);
    t.field("targetRot", &MotorCycle::targetRot);
    t.field("lerpConstant", &MotorCycle::lerpConstant);
    t.field("rider", &MotorCycle::rider);
    t.field("crashForce", &MotorCycle::crashForce);
    t.field("crashFx", &MotorCycle::crashFx);
    t.field("sensitivity", &MotorCycle::sensitivity);
    t.field("speedBoost", &MotorCycle::speedBoost);
});

// Signed angle in -180..180.
float Wrap(float deg) {
    // fmod keeps the sign of its input, so a negative remainder is moved up one turn: 350 gives
    // 170 and then -10, while -190 gives -10, 350 and then 170.
    deg = std::fmod(deg + 180.f, 360.f);
    if (deg < 0) deg += 360.f;
    return deg - 180.f;
}
// Goes the short way round: from 350 to 10 the gap wraps to 20, so t = 0.3 gives 356 instead of
// swinging back through 180.
float LerpAngle(float from, float to, float t) { return from + Wrap(to - from) * t; }
}  // namespace

void MotorCycle::ThrowOff(Transform& thrown, float side) {
    // The rider has no pose of its own to fall into: it flies ahead and lands on its side, the side
    // the bike is pushed to. The manager's reset kills these tweens when it seats the rider again.
    Vec3 landing = thrown.position() + transform().forward() * kThrowDistance;
    // A fixed world height, so the landing does not depend on how high the rider sat.
    landing.y = kLyingHeight;
    DOJump(thrown, landing, kThrowHeight, 1, kThrowDuration).SetEase(Ease::OutQuad);
    // Only its heading is kept: the bike's lean would tip it over into the road.
    const Quat onItsSide = Quat::Euler(0, 0, side >= 0 ? -90.f : 90.f) * Quat::Euler(0, thrown.eulerAngles().y, 0);
    DORotateQuaternion(thrown, onItsSide, kThrowDuration).SetEase(Ease::OutQuad);
}

// A moveX of 20 at sensitivity 3 gives 0.6. Without a controller the result is 0, which Update
// treats as riding straight.
float MotorCycle::Steering() const { return (controller ? controller->moveX : 0.f) * 0.01f * sensitivity; }

void MotorCycle::Update() {
    MotoGameManager* game = MotoGameManager::instance.get();
    if (!game || !game->isPlaying) return;
    const float dt = Time::deltaTime();
    const float a = Steering();

    Vec3 p = transform().position();
    float x = p.x + horizontalSpeed * dt * a;
    if (std::fabs(x) > xLimit) x = std::copysign(xLimit, x);
    p.x = x;
    transform().setPosition(p);

    // Signed: only steering right slows the road down.
    const float target = a < 0.3f ? game->maxSpeedBoost : game->minSpeedBoost;
    // The share of the remaining gap closed in each call: slowing down takes hold 28 times as
    // strongly as speeding up.
    const float rate = a < 0.3f ? 0.005f : 0.14f;
    game->speedBoost += (target - game->speedBoost) * rate;

    // 3.6 converts metres per second to km/h: a base of 10 at boost 1.5 shows 54.
    const float shown = game->carSpeedBase * game->speedBoost * 3.6f;
    maxSessionSpeed = std::max(maxSessionSpeed, shown);
    if (game->speedText) game->speedText->text = "SPEED: " + Format::Compose("{0:0.0}", shown) + " km/h";

    const float c = std::min(a, 1.f);
    const Vec3 full = targetRot ? targetRot->localEulerAngles() : Vec3{};
    const Vec3 now = transform().eulerAngles();
    // The target angles are wrapped before scaling, because 340 stands for -20: at half steering
    // that must give -10, not 170.
    const float yaw = LerpAngle(now.y, Wrap(full.y) * c, lerpConstant);
    const float roll = LerpAngle(now.z, -(c * Wrap(full.z)), lerpConstant);
    transform().setRotation(Quat::Euler(0, yaw, roll));
}

void MotorCycle::OnTriggerEnter(Collider& other) {
    MotoGameManager* game = MotoGameManager::instance.get();
    if (!game || !game->isPlaying || !other.CompareTag("Car")) return;
    Crash(other);
}

void MotorCycle::Crash(Collider& car) {
    MotoGameManager* game = MotoGameManager::instance.get();
    Haptics::Instance().Failure();
    game->isPlaying = false;
    Ref<MotoGameManager> target(game);
    // MotorEnvironment keeps scrolling by this boost after isPlaying is cleared, so the scenery
    // coasts to a stop over 2 seconds. The tween holds a Ref and checks it, since the manager may
    // go away before the tween ends.
    Tweens::To(game, [target] { return target ? target->speedBoost : 0.f; },
               [target](float v) { if (target) target->speedBoost = v; }, 0.f, 2.f);
    // One draw serves both the rider and the bike, so they go to the same side.
    const float side = Random::Range(-2.f, 2.f);
    if (GameObject* r = rider.get()) {
        r->transform().SetParent(nullptr, true);
        if (Animator* anim = r->GetComponentInChildren<Animator>(true)) anim->SetTrigger("FallTrigger");
        ThrowOff(r->transform(), side);
    }
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        // A kinematic body does not respond to forces, so this has to come before the impulse.
        body->setIsKinematic(false);
        body->setUseGravity(true);
        body->AddForce((transform().forward() + transform().right() * side) * crashForce, ForceMode::Impulse);
    }
    if (crashFx) crashFx->Play();
    game->StartRoutine(game->EndGame(maxSessionSpeed, Ref<GameObject>(&car.gameObject())));
}
