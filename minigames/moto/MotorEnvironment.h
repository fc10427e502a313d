#pragma once
// The scrolling scenery of the moto road: it runs past at twice the car base speed times the boost,
// also between runs, and jumps forward by one repeat of its pieces when it has gone one repeat back.
#include "platform/runtime/Component.h"

class MotorEnvironment : public engine::Component {
public:
    static constexpr float RepeatLength = 52.08f;
    void Update() override;
};
