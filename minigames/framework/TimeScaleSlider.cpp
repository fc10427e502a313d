/*
 * Awake subscribes to the slider, and each change then sets the engine's global time scale.
 */
#include "minigames/framework/TimeScaleSlider.h"

#include <algorithm>

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {
const bool timeScaleSliderRegistered = RegisterComponent<TimeScaleSlider, Component>("TimeScaleSlider", [](auto& t) {
    t.field("_timeScaleSlider", &TimeScaleSlider::_timeScaleSlider);
    t.field("_maxTimeScale", &TimeScaleSlider::_maxTimeScale);
});
}  // namespace

void TimeScaleSlider::Awake() {
    if (_timeScaleSlider) _timeScaleSlider->onValueChanged.AddOwned(this, [this](float v) { OnSliderValueChanged(v); });
}

// With a maximum of 10, a value of 0.5 gives 5, while 0.05 gives 0.5 and is raised to 1, so the
// slider cannot slow or pause the game.
void TimeScaleSlider::OnSliderValueChanged(float value) { Time::setTimeScale(std::clamp(_maxTimeScale * value, 1.f, 10.f)); }
