#pragma once
// Small transform helpers for interface animations.
#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Transform.h"

namespace pelk {

struct TransformExtensions {
    // Sets the local scale to the curve's value at f on all three axes.
    static void ScaleWithCurve(engine::Transform& transform, float f, const engine::AnimationCurve& curve);
};

}  // namespace pelk
