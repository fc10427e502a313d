/*
 * Builds punch and shake paths as lists of offsets and reads them back at a given progress. Legs
 * fixes the number of segments n, both builders fill n + 1 points and leave the first and last at
 * zero, and Sample blends between neighbours.
 */
#include "platform/tween/Vibration.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Quat.h"

namespace engine::Vibration {

int Legs(float duration, int vibrato) {
    float n = std::max(0.f, duration) * static_cast<float>(std::max(0, vibrato));
    // The product is truncated: 0.35 s at 10 per second gives 3 legs. The minimum of 2 also keeps
    // PunchPath's division by n - 1 valid.
    return std::clamp(static_cast<int>(n), 2, 10000);
}

std::vector<Vec3> PunchPath(Vec3 punch, float duration, int vibrato, float elasticity) {
    const int n = Legs(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    std::vector<Vec3> path(static_cast<size_t>(n) + 1, Vec3::zero());
    for (int i = 1; i < n; ++i) {
        float size = 1.f - static_cast<float>(i - 1) / static_cast<float>(n - 1);
        // With n = 5 and elasticity 0.5 the factors are 0, 1, -0.375, 0.5, -0.125, 0.
        float side = (i % 2 == 1) ? 1.f : -elasticity;
        path[static_cast<size_t>(i)] = punch * (size * side);
    }
    return path;
}

std::vector<Vec3> ShakePath(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                            const std::function<float()>& random01) {
    const int n = Legs(duration, vibrato);
    randomness = std::clamp(randomness, 0.f, 180.f);
    auto randomUnit = [&] {
        // Uniform on the sphere: height and angle.
        float z = random01() * 2.f - 1.f, a = random01() * 2.f * kPi;
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        return Vec3(r * std::cos(a), r * std::sin(a), z);
    };
    std::vector<Vec3> path(static_cast<size_t>(n) + 1, Vec3::zero());
    // The first direction takes two random numbers and each later one three, so changing the
    // number or order of draws changes the shake a seed produces.
    Vec3 dir = randomUnit();
    for (int i = 1; i < n; ++i) {
        if (i > 1) {
            Vec3 back = -dir;
            Vec3 axis = Vec3::Cross(back, randomUnit());
            // The cross product vanishes when both vectors lie on one line; up replaces the random
            // one, and right serves when `back` is itself vertical.
            if (axis.sqrMagnitude() < 1e-8f) axis = Vec3::Cross(back, Vec3::up());
            if (axis.sqrMagnitude() < 1e-8f) axis = Vec3::right();
            float angle = (random01() * 2.f - 1.f) * randomness;
            dir = (Quat::AngleAxis(angle, axis) * back).normalized();
        }
        float size = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.f;
        path[static_cast<size_t>(i)] = Vec3::Scale(dir, strength) * size;
    }
    return path;
}

Vec3 Sample(const std::vector<Vec3>& path, float t) {
    if (path.size() < 2) return Vec3::zero();
    const float legs = static_cast<float>(path.size() - 1);
    float pos = std::clamp(t, 0.f, 1.f) * legs;
    // At t = 1 the position equals the leg count, so the index is held at the last leg and f
    // becomes 1.
    size_t i = std::min(static_cast<size_t>(pos), path.size() - 2);
    float f = pos - static_cast<float>(i);
    f = f * f * (3.f - 2.f * f);
    return Vec3::LerpUnclamped(path[i], path[i + 1], f);
}

}  // namespace engine::Vibration
