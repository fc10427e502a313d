#pragma once
// A hint that swipes an interface element from one place to another over and over (the "drag to move"
// finger), until switched off.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Easing.h"

class SwipeToStart : public engine::Component {
public:
    engine::Vec2 startVector{}, endVector{};  // anchored positions
    float duration = 1;
    engine::Ease easeFunction = engine::Ease::Linear;
    bool isSwiping = true;

    void Start() override;

private:
    engine::Routine Swipe();
};
