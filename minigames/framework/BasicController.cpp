/*
 * Turns pointer events into movement a game can poll. Follow converts each press or drag position
 * to the pad's local units and moves the positioner, and the handlers take differences between
 * successive results.
 */
#include "minigames/framework/BasicController.h"

#include "platform/runtime/Serialize.h"
#include "platform/ui/RectTransformUtility.h"

using namespace engine;

namespace {
const bool basicControllerRegistered = RegisterComponent<BasicController, Component>("BasicController", [](auto& t) {
    t.field("positioner", &BasicController::positioner);
    t.field("targetPosX", &BasicController::targetPosX);
    t.field("targetPosY", &BasicController::targetPosY);
});
}  // namespace

Vec2 BasicController::Follow(const PointerEventData& e) {
    // The raw screen position stays as the result when the object has no RectTransform.
    Vec2 local = e.position;
    if (RectTransform* area = GetComponent<RectTransform>())
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera(), local);
    if (positioner) positioner->setAnchoredPosition(local);
    return local;
}

void BasicController::onControllerPressDown(PointerEventData& e) {
    const Vec2 p = Follow(e);
    // The press only sets the base point; without it the first drag would measure from the end of
    // the previous gesture and jump.
    prevPosX = p.x;
    prevPosY = p.y;
}

void BasicController::onControllerPressDrag(PointerEventData& e) {
    const Vec2 p = Follow(e);
    moveX = p.x - prevPosX;
    moveY = p.y - prevPosY;
    // The base moves with each event: a press at x 100 followed by drags to 130 and 150 gives
    // moveX 30, then 20.
    prevPosX = p.x;
    prevPosY = p.y;
}

void BasicController::onControllerPressUp(PointerEventData&) {
    moveX = 0;
    moveY = 0;
}
