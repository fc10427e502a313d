/*
 * Moves one bank note along its path: Setup places it and starts the Fly routine, which bursts it
 * outwards, carries it to the target and gives the prop back through Finish. The shake and the
 * punch run beside the routine as tweens, begun by the first FixedUpdate after a Setup through the
 * _readyToExplode flag. The routine changes only the position and the tweens only rotation and
 * scale, so the two do not overwrite each other.
 */
#include "core/wallet/ShopPayout.h"

#include <cmath>

#include "core/gamemanager/GameManager.h"
#include "items/Prop.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

namespace {
const bool shopPayoutRegistered = [] {
    RegisterComponent<ShopPayout, Component>("ShopPayout", [](auto& t) {
        t.field("_moveCurve", &ShopPayout::_moveCurve);
        t.field("_explodeCurve", &ShopPayout::_explodeCurve);
        t.field("_explodeDuration", &ShopPayout::_explodeDuration);
        t.field("_explodeRadius", &ShopPayout::_explodeRadius);
        t.field("_explodePunch", &ShopPayout::_explodePunch);
        t.field("_trailRenderer", &ShopPayout::_trailRenderer);
    });
    return true;
}();

// The flight to the counter takes this long once the burst is over.
constexpr float kFlyDuration = 0.3f;
}  // namespace

Vec3 ShopPayout::ExplosionVector(float radius, float verticalBoost) {
    Vec3 v = Random::onUnitSphere() * radius;
    v.y = std::fabs(v.y) * verticalBoost;
    return v;
}

void ShopPayout::Start() {
    _moneyProp.reset(GetComponent<Prop>());
    GameManager* gm = GameManager::Instance();
    const GlobalConfig* config = gm ? gm->Config() : nullptr;
    Camera* camera = gm ? gm->OverlayCamera() : nullptr;
    if (config && camera && config->MoneyAnimStyle == AnimationStyle::Sprite) {
        const Vec3 cam = camera->transform().position();
        const Vec3 note = transform().position();
        // The look direction runs from the camera to the note with x left out, so a note off to
        // one side is not turned sideways.
        transform().setRotation(Quat::LookRotation(Vec3{0, -(cam.y - note.y), -(cam.z - note.z)}, camera->transform().up()));
    }
}

void ShopPayout::Setup(int noteValue, Vec3 origin, Transform* target, bool trail, float explosionDurationFactor,
                       float explosionRadiusFactor) {
    _bankNoteValue = noteValue;
    // The position has to be in place before the routine starts, since Fly takes its starting
    // point from the transform.
    transform().setPosition(origin);
    _explosionPoint = ExplosionVector(_explodeRadius * explosionRadiusFactor, 1.f);
    _targetTransform.reset(target);
    _explodeDurationFactor = explosionDurationFactor;
    _explodeRadiusFactor = explosionRadiusFactor;
    _readyToExplode = true;
    if (TrailRenderer* t = _trailRenderer.get()) t->emitting = trail;
    // A flight still running from an earlier Setup would go on moving the same transform.
    if (_explodeRoutine) StopRoutine(_explodeRoutine);
    _explodeRoutine = StartRoutine(Fly());
}

void ShopPayout::FixedUpdate() {
    if (!_readyToExplode) return;
    _readyToExplode = false;
    DOShakeRotation(transform(), _explodeDuration, 90.f, 10, 90.f, true);
    // With a duration of 0.3 s and a factor of 1 the punch waits 0.24 s and lasts 0.12 s, so it
    // reaches past the end of the burst into the flight.
    DOPunchScale(transform(), Vec3::one() * _explodePunch, _explodeDuration * 0.4f, 1, 1.f)
        .SetDelay(_explodeDuration * _explodeDurationFactor * 0.8f);
}

Routine ShopPayout::Fly() {
    const Vec3 start = transform().position();
    const float burst = _explodeDuration * _explodeDurationFactor;
    float elapsed = 0;
    while (elapsed < burst) {
        const float t = _explodeDuration > 0 ? elapsed / _explodeDuration : 1.f;
        transform().setPosition(Vec3::Lerp(start, start + _explosionPoint, Mathf::Clamp01(_explodeCurve.Evaluate(t))));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    const Vec3 burstEnd = transform().position();
    elapsed = 0;
    while (elapsed < kFlyDuration) {
        // Looked up again each frame: the target may vanish on the way, and one that moves is
        // followed.
        Transform* target = _targetTransform.get();
        if (!target) {
            Finish();
            co_return;
        }
        transform().setPosition(
            Vec3::Lerp(burstEnd, target->position(), Mathf::Clamp01(_moveCurve.Evaluate(elapsed / kFlyDuration))));
        co_await EndOfFrame();
        elapsed += Time::deltaTime();
    }
    // The loop ends before the fraction is sure to have reached 1, so the note is put exactly on
    // the target and stays there until the end of a frame before it is released.
    if (Transform* target = _targetTransform.get()) transform().setPosition(target->position());
    else {
        Finish();
        co_return;
    }
    co_await EndOfFrame();
    Finish();
}

void ShopPayout::Finish() {
    // The prop is used again from the pool, and an old trail left on it would show up in the next
    // flight.
    if (TrailRenderer* t = _trailRenderer.get()) t->Clear();
    // Looks the prop up directly when Start has not bound it yet.
    if (Prop* prop = _moneyProp ? _moneyProp.get() : GetComponent<Prop>()) prop->Release();
}
