/*
 * Turns facing directions, pairs of directions and pairs of orientations into unit quaternions,
 * and reads Euler angles back out. LookRotation falls back on FromToRotation when up gives no
 * sideways axis. Slerp and RotateTowards both reduce to SlerpUnclamped, the first by clamping t,
 * the second by turning a step in degrees into a fraction of Angle. Nothing is kept between calls.
 */
#include "platform/math/Quat.h"

namespace engine {

Vec3 Quat::eulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    auto wrap = [](float deg) { float d = std::fmod(deg, 360.f); return d < 0 ? d + 360.f : d; };
    float sinX = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin gives NaN.
    sinX = std::clamp(sinX, -1.f, 1.f);
    float ex = std::asin(sinX), ey, ez;
    // Near x = ±90 degrees the Y and Z turns share one axis and only their combination can be
    // recovered. The other branch puts it all in Y: Euler(90, 30, 10) reads back as about (90, 20,
    // 0).
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    }
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vec3 r = Vec3::Cross(up, f);
    // With up zero or parallel to f there is no sideways axis, so the shortest turn from +Z is
    // used and roll is left to it.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vec3::forward(), f);
    r = r.normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component known to be large, so s stays well away from
    // zero. A half turn about Y has trace -1 and m11 = 1, takes the third branch with s = 4 and
    // gives y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = Vec3::Dot(a, b);
    if (d >= 1.f - 1e-6f) return identity();
    // Opposite directions have a zero cross product, so any perpendicular axis serves; the second
    // try covers a lying along X.
    if (d <= -1.f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
        return AngleAxis(180.f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The sum (cross, 1 + dot) already points along the half-angle quaternion. At 90 degrees both
    // parts have length 1, and normalizing gives w = 0.707, the cosine of 45.
    return Quat{c.x, c.y, c.z, 1.f + d}.normalized();
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float cosom = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (cosom < 0) { cosom = -cosom; b = {-b.x, -b.y, -b.z, -b.w}; }
    float s0, s1;
    // For nearly equal inputs sinom approaches zero, so plain linear weights replace the division.
    if (cosom > 0.9995f) { s0 = 1.f - t; s1 = t; }
    else {
        float om = std::acos(cosom), sinom = std::sin(om);
        s0 = std::sin((1.f - t) * om) / sinom;
        s1 = std::sin(t * om) / sinom;
    }
    return Quat{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}.normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.f);
    // Rotations within about 0.16 degrees count as equal. The exact 0 is what RotateTowards tests
    // before dividing by the angle.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // A step of 10 degrees out of 90 gives t = 0.11; the cap at 1 prevents overshoot, while a
    // negative step turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace engine
