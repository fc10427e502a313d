/*
 * Stores a rotation in four floats and composes, inverts and applies it to vectors. Euler builds
 * on AngleAxis and the quaternion product, and eulerAngles undoes it. The inverse and the vector
 * product rely on unit length, which the four-float constructor does not enforce.
 */
#pragma once
// Rotations as unit quaternions with the engine's Euler order (Z, then X, then Y).
#include "platform/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components exactly, so q and -q differ here although they rotate alike; Angle
    // treats them as equal.
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // In a * b the right-hand rotation is applied first, so the order of factors matters.
    Quat operator*(const Quat& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y,
                w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x,
                w * r.w - x * r.x - y * r.y - z * r.z};
    }
    // Expands q * v * conjugate(q) into two cross products, which holds only for a unit
    // quaternion. A 90 degree turn about Y takes (0, 0, 1) to (1, 0, 0).
    Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.f;
        return v + t * w + Vec3::Cross(q, t);
    }
    Quat conjugate() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion too short to have a direction becomes the identity instead of dividing by
        // almost zero.
        return m > 1e-12f ? Quat{x / m, y / m, z / m, w / m} : identity();
    }
    static Quat Inverse(const Quat& q) { return q.conjugate(); }
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The axis may have any length above kEpsilon; a shorter one normalizes to zero and gives no
    // usable axis.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) * AngleAxis(zDeg, Vec3::forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    Vec3 eulerAngles() const;
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static float Angle(const Quat& a, const Quat& b);
};

}  // namespace engine
