#pragma once
// A small world-space text that pops in, rises and fades, facing the camera, and removes itself after
// 2.6 s. Nothing in the game creates one yet.
#include "platform/runtime/Component.h"

class WaiterText : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;
};
