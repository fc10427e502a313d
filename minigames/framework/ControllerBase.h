#pragma once
// A drag input read by a game: the movement of the current frame's drag, in interface units.
#include "platform/runtime/Component.h"

class ControllerBase : public engine::Component {
public:
    float moveX = 0;
    float moveY = 0;
};
