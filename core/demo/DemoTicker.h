#pragma once
// A small stand-in for the game while the game scene is empty: counts launches in the preferences
// and ticks a routine once per game second, so a run shows the whole pipeline working.
#include "platform/runtime/Component.h"

class DemoTicker : public engine::Component {
public:
    void Start() override;
    int runs = 0;
    int ticks = 0;
    float interval = 1.f;

private:
    engine::Routine Tick();
};
