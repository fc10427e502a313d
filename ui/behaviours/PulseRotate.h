#pragma once
// Draws the eye to an interface element: it swells, wobbles by a curve about the screen axis while
// swollen, shrinks back, and waits before the next pulse. Restarts with each activation; on
// deactivation the element is left at scale 1 with no rotation.
#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class RectTransform;
}

class PulseRotate : public engine::Component {
public:
    engine::Ref<engine::RectTransform> target;
    float startDelay = 0;
    float triggerInterval = 0;
    float pulseHalfDuration = 0;
    float rotateStart = 0;
    float pulseMagnitude = 0;   // scale factor added at the top of the pulse
    float rotateMagnitude = 0;  // degrees
    float rotateVibrato = 1;    // curve repeats over the wobble
    engine::AnimationCurve rotationCurve;
    float rotateRandomness = 0;  // authored, not read

    // Seconds of wobble in each pulse.
    float RotationTime() const { return (pulseHalfDuration - rotateStart) * 2; }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Pulse();
    engine::RoutineHandle _routine;
};
