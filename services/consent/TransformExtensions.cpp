/*
 * Samples the curve once and scales uniformly: a value of 0.5 gives {0.5, 0.5, 0.5}.
 */
#include "services/consent/TransformExtensions.h"

namespace pelk {

void TransformExtensions::ScaleWithCurve(engine::Transform& transform, float f, const engine::AnimationCurve& curve) {
    const float c = curve.Evaluate(f);
    transform.setLocalScale({c, c, c});
}

}  // namespace pelk
