#pragma once
// A half-line from an origin along a unit direction (casts, screen rays).
#include <cmath>

#include "platform/math/Vec.h"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An infinite plane: points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(Vec3 inNormal, Vec3 inPoint) : normal(inNormal.normalized()), distance(-Vec3::Dot(normal, inPoint)) {}
    float GetDistanceToPoint(Vec3 p) const { return Vec3::Dot(normal, p) + distance; }
    // The distance along the ray to the plane; false when the ray runs parallel or the plane is behind.
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vec3::Dot(ray.direction, normal);
        float ndot = -Vec3::Dot(ray.origin, normal) - distance;
        if (std::fabs(vdot) < 1e-7f) { enter = 0; return false; }
        enter = ndot / vdot;
        return enter > 0;
    }
};

}  // namespace engine
