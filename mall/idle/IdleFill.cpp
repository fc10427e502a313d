#include "mall/idle/IdleFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mall/upgrades/UpgradePrice.h"
#include "platform/runtime/Saturating.h"

namespace idle_fill {

// The capacity bonus scales the cap as an upgrade factor scales a price.
int Cap(float factor, int cap) { return upgrade_price::Scaled(cap, factor); }

float InPlay(float accumulated, float dt, int cap) {
    return std::min(static_cast<float>(cap), accumulated + dt * static_cast<float>(cap) / kPlayFillSeconds);
}

float Offline(float accumulated, double elapsedSeconds, float rate, int cap) {
    // A clock set back drains the box by the same rate; it may go below zero and then pays nothing.
    if (!std::isfinite(elapsedSeconds) || !(rate > 0)) return accumulated;
    const double filled = static_cast<double>(accumulated) + static_cast<double>(rate) * elapsedSeconds;
    // Kept within the float range: a drain past it would leave the box at minus infinity for good.
    return static_cast<float>(std::clamp<double>(filled, std::numeric_limits<float>::lowest(), cap));
}

float Stored(float value) { return std::isfinite(value) ? value : 0.f; }

int Amount(float accumulated) { return engine::SaturatingCast<int>(std::ceil(static_cast<double>(accumulated))); }

int Collect(float& accumulated) {
    const double a = std::ceil(static_cast<double>(accumulated));
    if (!(a > 0)) {
        // A drained box is emptied to its fraction too, so it fills again from about zero.
        accumulated = std::isfinite(a) ? static_cast<float>(static_cast<double>(accumulated) - a) : 0.f;
        return 0;
    }
    const int amount = engine::SaturatingCast<int>(a);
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
