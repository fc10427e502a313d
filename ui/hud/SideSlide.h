#pragma once
// Slides a HUD item in from, or out to, one side of the screen. The item's anchored position when a
// slide begins is its resting place; a slide started while another of the same item is still running
// keeps the resting place of the first, so quick toggles never leave the item stranded mid-way.
#include <functional>

#include "platform/math/Vec.h"
#include "platform/runtime/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace hud {

class SideSlide {
public:
    static constexpr float kDistance = 500;  // canvas units beyond the resting place

    // side: +1 right, -1 left.
    explicit SideSlide(float side = 1) : side_(side) {}

    // Makes the item active and moves it from off its side to its resting place (OutBack).
    void In(engine::RectTransform& item, float duration);
    // Moves it off its side (InBack); at the end it is made inactive and put back at its resting place,
    // then `done` runs (not when the item is gone or another slide took over).
    void Out(engine::RectTransform& item, float duration, std::function<void()> done = {});
    // A slide-out is under way (the item still counts as shown until it ends).
    bool slidingOut() const { return out_ && tween_.IsActive(); }

private:
    engine::Vec2 Rest(engine::RectTransform& item);

    float side_;
    engine::Tween tween_;
    engine::Vec2 rest_{};
    bool out_ = false;
};

}  // namespace hud
