#pragma once
// The on-screen stick. A press anywhere on its area (that no control drawn above it took) puts the
// stick's background there; dragging gives a direction of length at most 1, measured against the
// background's radius (zero inside the dead zone), and drags the background along past the move
// threshold; releasing returns it to zero and hides the background. While no press is on it, the
// keyboard's Horizontal and Vertical axes steer instead (so WASD and the arrows work on desktop),
// unless a script has set a stick direction (InputFeed::Joystick), which comes before the keys.
// The area is this object's box; it gets an invisible image to be hit when it has no graphic.
#include "platform/math/Vec.h"
#include "platform/runtime/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class RectTransform;

class DynamicJoystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1;
    float deadZone = 0;
    // Beyond this share of the radius the background follows the finger.
    float moveThreshold = 1;
    AxisOptions axisOptions = AxisOptions::Both;
    bool useKeyboard = true;
    // Radius in canvas units when there is no background box to take it from.
    float radius = 100;

    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override;

private:
    Vec2 applyAxes(Vec2 v) const;
    float radiusOf() const;
    void release();
    Vec2 input_{};
    bool pressed_ = false;
};

}  // namespace engine
