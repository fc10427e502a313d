#pragma once
// Distances on the ground plane: heights are ignored.
#include <cmath>

#include "platform/math/Vec.h"

struct Vec3Ext {
    static float SqrDistanceXZ(engine::Vec3 a, engine::Vec3 b) {
        float dx = a.x - b.x, dz = a.z - b.z;
        return dx * dx + dz * dz;
    }
    static float DistanceXZ(engine::Vec3 a, engine::Vec3 b) { return std::sqrt(SqrDistanceXZ(a, b)); }
};
