/*
 * Holds a box as centre and half size and derives its corners on demand, so growing it goes
 * through the corners and back. The tests count the faces as inside.
 */
#pragma once
// An axis-aligned box by centre and half size, as colliders report their world extent.
#include <algorithm>

#include "platform/math/Vec.h"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size

    Bounds() = default;
    Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(Vec3 mn, Vec3 mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    // Both corners are read first because SetMinMax overwrites the fields they come from.
    void Encapsulate(Vec3 p) {
        Vec3 mn = min(), mx = max();
        SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
                  {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // The amount is added to the whole size: 1 moves each face out by 0.5.
    void Expand(float amount) { extents += Vec3::one() * (amount * 0.5f); }
    bool Contains(Vec3 p) const {
        Vec3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Needs non-negative extents, since std::clamp requires its low bound not to exceed the high
    // one. A point inside comes back unchanged, which makes SqrDistance zero there.
    Vec3 ClosestPoint(Vec3 p) const {
        Vec3 mn = min(), mx = max();
        return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y), std::clamp(p.z, mn.z, mx.z)};
    }
    float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
