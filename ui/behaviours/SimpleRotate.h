#pragma once
// Spins an object about a world axis at a steady speed.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

class SimpleRotate : public engine::Component {
public:
    float _rotatingSpd = 0;  // degrees per second
    engine::Vec3 rotateAxis = engine::Vec3::up();
    void Update() override;
};
