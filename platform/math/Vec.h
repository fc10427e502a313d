/*
 * Supplies the vector arithmetic, angle constants and scalar helpers that the rotation and ray
 * code builds on. Vectors are plain values: the binary operators return new ones, and only the
 * compound assignments and the mutable index change one in place. Normalizing goes through
 * magnitude and kEpsilon, so very short vectors become zero, and callers must expect that. The
 * Mathf functions do the same kind of work on single floats, with DeltaAngle and PingPong both
 * resting on Repeat.
 */
#pragma once
// Small vector types in the engine's conventions: Y up, left-handed, Z forward.
#include <cmath>
#include <algorithm>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// A length at or below this has no usable direction: normalized() then returns the zero vector.
constexpr float kEpsilon = 1e-5f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of each component, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec2 normalized() const { float m = magnitude(); return m > kEpsilon ? *this / m : Vec2{}; }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    // t is clamped, so the result never runs past either end.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = std::clamp(t, 0.f, 1.f); return a + (b - a) * t; }
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // Any index other than 0 or 1 reads z; there is no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const { float m = magnitude(); return m > kEpsilon ? *this / m : Vec3{}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: Cross(up(), forward()) is right(), and swapping them
    // gives left().
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = std::clamp(t, 0.f, 1.f); return a + (b - a) * t; }
    // Without the clamp, t = 1.5 lands half the distance beyond b.
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
        Vec3 d = target - cur; float m = d.magnitude();
        // Returning the target itself makes arrival exact, so callers can compare with ==, and the
        // second test avoids dividing by a tiny length. From (0, 0, 0) to (10, 0, 0) a step of 3
        // gives (3, 0, 0). A negative maxDelta moves away from the target.
        if (m <= maxDelta || m < kEpsilon) return target;
        return cur + d / m * maxDelta;
    }
    // The division happens only when m exceeds maxLen, so with maxLen of zero or more a zero
    // vector is returned untouched.
    static Vec3 ClampMagnitude(Vec3 v, float maxLen) { float m = v.magnitude(); return m > maxLen ? v / m * maxLen : v; }
    // Unsigned angle in degrees, from 0 to 180; the inputs need not be unit length. If either is
    // almost zero the result is 0.
    static float Angle(Vec3 a, Vec3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can put the cosine slightly outside -1 to 1, where acos gives NaN.
        return std::acos(std::clamp(Dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
    }
    // Dividing by the squared length lets n have any length: v = (1, 2, 0) with n = (0, 2, 0)
    // gives 4 / 4 = 1 and leaves (1, 0, 0). A near-zero n returns v unchanged.
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 n) { float s = n.sqrMagnitude(); return s < 1e-15f ? v : v - n * (Dot(v, n) / s); }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

namespace Mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The inverse of Lerp, also for a descending range: InverseLerp(10, 0, 2.5) is 0.75. Equal ends
// give 0 instead of a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    return std::fabs(target - cur) <= maxDelta ? target : cur + (target > cur ? maxDelta : -maxDelta);
}
// The tolerance grows with the larger value, and a tiny floor lets two zeros match. Near zero it
// is strict: 0 and 1e-7 are not approximately equal.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8);
}
// Floor rather than fmod keeps negative input in range: Repeat(-30, 360) is 330. The clamp catches
// rounding, and length must be positive.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }
// Folds a sawtooth of twice the length: PingPong(5, 3) repeats to 5, then 3 - |5 - 3| = 1.
inline float PingPong(float t, float length) { t = Repeat(t, length * 2); return length - std::fabs(t - length); }
// The shortest signed turn, above -180 and up to 180 degrees: from 350 to 10 it is 20, from 10 to
// 350 it is -20.
inline float DeltaAngle(float cur, float target) { float d = Repeat(target - cur, 360.f); return d > 180.f ? d - 360.f : d; }
// The cubic has zero slope at both ends: t = 0.25 becomes 0.156, so 0 to 10 gives about 1.56.
inline float SmoothStep(float from, float to, float t) { t = Clamp01(t); t = -2.f * t * t * t + 3.f * t * t; return to * t + from * (1.f - t); }
// Rounds half to even, as the engine does.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Rounds down for negatives too, where a bare cast would cut towards zero: -0.5 gives -1.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

}  // namespace engine
