#pragma once
// Distances on the ground plane (heights ignored) and the on-screen test.
#include <cmath>

#include "platform/math/Vec.h"

namespace engine {
class Camera;
}

struct Vec3Ext {
    static float SqrDistanceXZ(engine::Vec3 a, engine::Vec3 b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return dx * dx + dz * dz;
    }
    static float DistanceXZ(engine::Vec3 a, engine::Vec3 b) { return std::sqrt(SqrDistanceXZ(a, b)); }
    // The point's viewport position through the camera lies strictly inside the view, in front of it.
    static bool VisibleByCamera(engine::Vec3 point, const engine::Camera& camera);
    // A viewport point (x, y in 0..1 across the view, z the depth) strictly inside the view and in front.
    static bool InViewport(engine::Vec3 viewport) {
        return viewport.x > 0.f && viewport.x < 1.f && viewport.y > 0.f && viewport.y < 1.f && viewport.z > 0.f;
    }
};
