#pragma once
// The scrolling ground strip: it slides left while the game plays and jumps back once a tile's width
// has gone by, so it seems endless.
#include "platform/runtime/Component.h"

class Ground : public engine::Component {
public:
    static constexpr float WrapX = -1.599f;
    float speed = 1;
    void Update() override;
};
