#pragma once
// Clouds drift right all the time, flying or not.
#include "platform/runtime/Component.h"

class Clouds : public engine::Component {
public:
    float speed = 0.2f;
    void Update() override;
};
