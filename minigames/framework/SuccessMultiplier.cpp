/*
 * Swings a needle along a sine and turns its angle into a multiplier by looking up the first zone
 * whose bound reaches it.
 */
#include "minigames/framework/SuccessMultiplier.h"

#include <cmath>
#include <numbers>

#include "platform/math/Quat.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

float SuccessMultiplier::GetMultiplication() const {
    if (multiplications.empty()) return 1.f;
    // With the default zones, 16 gives 5, 17 gives 3 and 60 gives 2; an angle past the last bound
    // takes the last multiplier.
    for (size_t i = 0; i < angles.size() && i < multiplications.size(); ++i)
        if (angles[i] >= _currentAngle) return multiplications[i];
    return multiplications.back();
}

void SuccessMultiplier::Update() {
    if (!_isRotating) return;
    _totalTime += Time::deltaTime();
    const float amplitude = angles.empty() ? 0.f : angles.back();
    // At 0.5 cycles per second a swing takes 2 seconds: 90 degrees at 0.5 s, -90 at 1.5 s.
    SetAngle(std::sin(_totalTime * frequency * 2.f * std::numbers::pi_v<float>) * amplitude);
}

void SuccessMultiplier::SetAngle(float degrees) {
    // Stored even without a handle, so the multiplier still follows the swing.
    _currentAngle = degrees;
    if (handle) handle->setLocalRotation(Quat::Euler(0, 0, degrees));
}

namespace {
const bool successMultiplierRegistered = RegisterComponent<SuccessMultiplier, Component>("SuccessMultiplier", [](auto& t) {
    t.field("handle", &SuccessMultiplier::handle);
    t.field("angles", &SuccessMultiplier::angles);
    t.field("multiplications", &SuccessMultiplier::multiplications);
    t.field("frequency", &SuccessMultiplier::frequency);
});
}  // namespace
