#pragma once
// The escalator of a floor: when it is created it shows the HUD's floors button.
#include "platform/runtime/Component.h"

class Escalator : public engine::Component {
public:
    static constexpr float ToggleDuration = 0.4f;
    void Awake() override;
    void Start() override;
};
