#pragma once
// The drag pad: on the input area it sits on, a press places the positioner under the finger, each
// drag event sets moveX/moveY to the positioner's change since the previous event, and the release
// sets both to 0. Between drag events the values stay as last set.
#include "minigames/framework/ControllerBase.h"
#include "platform/runtime/Object.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/RectTransform.h"

class BasicController : public ControllerBase,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    engine::Ref<engine::RectTransform> positioner;
    float prevPosX = 0;
    float prevPosY = 0;
    float targetPosX = 0;  // authored, not used
    float targetPosY = 0;  // authored, not used

    void onControllerPressDown(engine::PointerEventData& e);
    void onControllerPressDrag(engine::PointerEventData& e);
    void onControllerPressUp(engine::PointerEventData& e);

    void OnPointerDown(engine::PointerEventData& e) override { onControllerPressDown(e); }
    void OnDrag(engine::PointerEventData& e) override { onControllerPressDrag(e); }
    void OnPointerUp(engine::PointerEventData& e) override { onControllerPressUp(e); }

private:
    // The pointer in the area's own interface units; the positioner follows it when there is one.
    engine::Vec2 Follow(const engine::PointerEventData& e);
};
