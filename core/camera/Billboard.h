#pragma once
// Keeps a world-space label or icon turned toward the game manager's overlay camera, about the world x
// axis only.
// Labels spread their work: each turns once every UpdateInterval + 1 frames unless forced per frame.
#include <cstdint>

#include "platform/runtime/Component.h"

class Billboard : public engine::Component {
public:
    static int32_t UpdateInterval;  // 10

    bool _forcePerFrameUpdate = false;
    int32_t _updateFrame = 0;  // set at random (0..9) when created

    void Awake() override;
    void Update() override;
};
