#pragma once
// Offset paths of punches and shakes: waypoints at equal time steps, the first and the last at zero,
// so the target always ends where it started.
#include <functional>
#include <vector>

#include "platform/math/Vec.h"

namespace engine::Vibration {

// Number of legs of a vibration: vibrato legs per second, at least two (out and back).
int Legs(float duration, int vibrato);

// A punch toward `punch`, then back through the start `elasticity` (0..1) of the way to the opposite
// side, and so on, shrinking linearly to rest.
std::vector<Vec3> PunchPath(Vec3 punch, float duration, int vibrato, float elasticity);

// Random offsets within `strength` (per axis), each leg heading roughly back where the last one came
// from: away from its reverse by up to `randomness` degrees. fadeOut shrinks them linearly to rest.
// random01 gives uniform numbers in 0..1.
std::vector<Vec3> ShakePath(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                            const std::function<float()>& random01);

// The offset at progress t (0..1) along the path, eased in and out on each leg.
Vec3 Sample(const std::vector<Vec3>& path, float t);

}  // namespace engine::Vibration
