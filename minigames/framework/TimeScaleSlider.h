#pragma once
// A debugging slider for the game's speed: its value times the maximum, held within 1..10.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Slider.h"

class TimeScaleSlider : public engine::Component {
public:
    engine::Ref<engine::Slider> _timeScaleSlider;
    float _maxTimeScale = 10;

    void Awake() override;
    void OnSliderValueChanged(float value);
};
