#pragma once
// Development helpers: move a camera from the keyboard's "Horizontal" and "Vertical" axes.
#include "platform/runtime/Component.h"

// In its own space, by speed per frame per unit of axis input (no frame-time factor).
class CameraMoverTamsk : public engine::Component {
public:
    float speed = 10;
    void Update() override;
};

// Forward along the world's -z by the vertical axis, sideways along its own right by the horizontal
// axis, in units per second.
class CameraMovementNewTamsk : public engine::Component {
public:
    float _movementSpeed = 0;
    void Update() override;
};
