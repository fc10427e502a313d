#pragma once
// Switches an object's renderer off while it is well off screen and on again once it comes back, with
// a margin between the two so it does not flicker at the edge. Checked at the end of a frame every
// half to whole second.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class Shape;
}

class HideOffScreen : public engine::Component {
public:
    engine::Ref<engine::Shape> _renderer;

    // Whether the renderer should be on, given whether it is and the object's screen point (pixels).
    static bool NextVisible(bool visible, engine::Vec2 screen, int width, int height);

    void Start() override;

private:
    engine::Routine Watch();
};
