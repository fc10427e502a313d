#pragma once
// Turns an object about its own up axis at a steady speed.
#include "platform/runtime/Component.h"

class AutoRotate : public engine::Component {
public:
    float rotationSpeed = 0;  // degrees per second
    void Update() override;
};
