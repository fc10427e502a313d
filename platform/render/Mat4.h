#pragma once
// Column-major 4x4 matrices for the GL renderer (left-handed world, converted to GL clip space).
#include <cmath>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace engine::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
        r.at(0, 0) = x.x; r.at(1, 0) = x.y; r.at(2, 0) = x.z;
        r.at(0, 1) = y.x; r.at(1, 1) = y.y; r.at(2, 1) = y.z;
        r.at(0, 2) = z.x; r.at(1, 2) = z.y; r.at(2, 2) = z.z;
        r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
        return r;
    }
    // View matrix of a camera at `eye` with the given rotation (looking along its +Z).
    static Mat4 View(Vec3 eye, Quat rot) {
        Quat inv = Quat::Inverse(rot);
        Mat4 r = TRS(Vec3{}, inv, Vec3::one());
        Vec3 t = inv * (-eye);
        r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
        return r;
    }
    // Perspective for a left-handed view space (+Z forward) into GL clip space.
    static Mat4 Perspective(float fovYDeg, float aspect, float n, float f) {
        Mat4 r;
        float t = 1.f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
        r.at(0, 0) = t / aspect;
        r.at(1, 1) = t;
        r.at(2, 2) = (f + n) / (f - n);
        r.at(2, 3) = -2.f * f * n / (f - n);
        r.at(3, 2) = 1.f;
        r.at(3, 3) = 0.f;
        return r;
    }
    // Orthographic for the same view space: `halfHeight` world units above and below the centre.
    static Mat4 Orthographic(float halfHeight, float aspect, float n, float f) {
        Mat4 r;
        r.at(0, 0) = 1.f / (halfHeight * aspect);
        r.at(1, 1) = 1.f / halfHeight;
        r.at(2, 2) = 2.f / (f - n);
        r.at(2, 3) = -(f + n) / (f - n);
        return r;
    }
};

}  // namespace engine::render
