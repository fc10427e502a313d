/*
 * Runs a looping routine per activation that drives the target's local scale through tweens and
 * its local rotation frame by frame. OnEnable starts Pulse only when a target is set; OnDisable
 * stops it, then kills the tweens and resets the pose. Both steps are needed, because the scale
 * tweens run beside the routine and are not awaited by it.
 */
#include "ui/behaviours/PulseRotate.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
const bool pulseRotateRegistered = RegisterComponent<PulseRotate, Component>("PulseRotate", [](auto& t) {
    t.field("target", &PulseRotate::target);
    t.field("startDelay", &PulseRotate::startDelay);
    t.field("triggerInterval", &PulseRotate::triggerInterval);
    t.field("pulseHalfDuration", &PulseRotate::pulseHalfDuration);
    t.field("rotateStart", &PulseRotate::rotateStart);
    t.field("pulseMagnitude", &PulseRotate::pulseMagnitude);
    t.field("rotateMagnitude", &PulseRotate::rotateMagnitude);
    t.field("rotateVibrato", &PulseRotate::rotateVibrato);
    t.field("rotationCurve", &PulseRotate::rotationCurve);
    t.field("rotateRandomness", &PulseRotate::rotateRandomness);
});
}  // namespace

void PulseRotate::OnEnable() {
    if (target) _routine = StartRoutine(Pulse());
}

void PulseRotate::OnDisable() {
    StopRoutine(_routine);
    if (RectTransform* rt = target.get()) {
        Transform& t = rt->transform();
        Tweens::Kill(&t, true);
        t.setLocalScale(Vec3{1, 1, 1});
        t.setLocalRotation(Quat::identity());
    }
}

Routine PulseRotate::Pulse() {
    const Ref<RectTransform> element = target;
    // Read once, so that every pass swells from and returns to the same size. After a deactivation
    // that base is the 1 written by OnDisable.
    const Vec3 scale = element->transform().localScale();
    co_await WaitForSeconds(startDelay);
    while (element) {
        const int passStart = Time::frameCount();
        Transform& t = element->transform();
        DOScale(t, scale * (1 + pulseMagnitude), pulseHalfDuration).SetEase(Ease::OutCubic);
        co_await WaitForSeconds(rotateStart);
        // With pulseHalfDuration 0.5 and rotateStart 0.2 the wobble lasts 0.6 s. A rotateStart at
        // or above the half duration gives zero or less, and the loop is skipped.
        const float rotationTime = RotationTime();
        // The element is tested again after each wait, since it can be destroyed while the routine
        // sleeps.
        for (float elapsed = 0; elapsed < rotationTime && element; elapsed += Time::deltaTime()) {
            // With a rotateVibrato of 3, half way through the wobble samples the curve at 1.5, so
            // the repeats depend on how the curve wraps past its end.
            const float angle = rotationCurve.Evaluate(elapsed / rotationTime * rotateVibrato) * rotateMagnitude;
            element->transform().setLocalRotation(Quat::Euler(0, 0, angle));
            co_await NextFrame();
        }
        if (!element) co_return;
        // The last sample falls short of the curve's end, so any leftover tilt is cleared here.
        element->transform().setLocalRotation(Quat::identity());
        DOScale(element->transform(), scale, pulseHalfDuration).SetEase(Ease::OutCubic);
        co_await WaitForSeconds(triggerInterval);
        // Every pass takes at least a frame, however short its authored times.
        if (Time::frameCount() == passStart) co_await NextFrame();
    }
}
