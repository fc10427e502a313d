#include "mall/idle/IdleFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace idle_fill {

int Cap(float factor, int cap) {
    if (!std::isfinite(factor)) factor = 1.f;
    const double value = static_cast<double>(factor) * cap;
    if (!(value > 0)) return 0;
    return value >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

float InPlay(float accumulated, float dt, int cap) {
    return std::min(static_cast<float>(cap), accumulated + dt * static_cast<float>(cap) / kPlayFillSeconds);
}

float Offline(float accumulated, double elapsedSeconds, float rate, int cap) {
    // A clock set back drains the box by the same rate; it may go below zero and then pays nothing.
    if (!std::isfinite(elapsedSeconds) || !(rate > 0)) return accumulated;
    const double filled = static_cast<double>(accumulated) + static_cast<double>(rate) * elapsedSeconds;
    return static_cast<float>(std::min<double>(filled, cap));
}

float Stored(float value) { return std::isfinite(value) ? value : 0.f; }

int Collect(float& accumulated) {
    if (!(accumulated > 0)) return 0;
    const double a = std::ceil(static_cast<double>(accumulated));
    const int amount = a >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(a);
    accumulated = static_cast<float>(static_cast<double>(accumulated) - amount);
    return amount;
}

bool HapticFor(int amount, engine::HapticImpulse& impulse) {
    if (amount < 150) impulse = engine::HapticImpulse::Light;
    else if (amount < 250) return false;
    else if (amount < 500) impulse = engine::HapticImpulse::Medium;
    else impulse = engine::HapticImpulse::Success;
    return true;
}

}  // namespace idle_fill
