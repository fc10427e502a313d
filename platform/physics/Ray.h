#pragma once
// A half line for casts: origin and unit direction.
#include "platform/math/Vec.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
