#pragma once
// Caps the render width at start, keeping the screen's aspect.
#include "platform/runtime/Component.h"

class ResolutionLimiter : public engine::Component {
public:
    int _maxWidth = 0;  // authored: the widest allowed render width in pixels

    void Start() override;
};
