#pragma once
// Turns the frame's pointer samples into canvas events, before Update: a press goes to the top-most
// raycast graphic's pointer-down handler (searched from it up its parents); a release raises
// pointer-up on the pressed object and a click when it is released over the same click handler;
// moving past the drag threshold starts a drag on the drag handler found from the press, which
// cancels the press's click when the drag goes to another object (a scroll view under a button).
#include <vector>

#include "platform/runtime/WorldSystem.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class CanvasSystem;
class InputSystem;
struct PointerSample;

class EventSystem : public WorldSystem {
public:
    explicit EventSystem(World& world);

    // The current world's event system (created on first use).
    static EventSystem& current();

    // Pixels a press must travel before it becomes a drag.
    int pixelDragThreshold = 10;

    // Whether the pointer is over a raycast graphic of a canvas that takes presses.
    bool IsPointerOverGameObject() const;
    // Pointer 0 (the touch) and -1 (the mouse) are the one pointer.
    bool IsPointerOverGameObject(int pointerId) const { return pointerId <= 0 && IsPointerOverGameObject(); }
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    // The pointer's state: what it pressed, what it drags.
    const PointerEventData& pointer() const { return pointer_; }
    bool isPointerPressed() const { return pressed_; }
    // Whether the current press started on a canvas graphic.
    bool pressStartedOnUi() const { return pressed_ && pointer_.pointerPressRaycast.isValid(); }

    // Handles one sample now (the frame's samples are handled in OnPreUpdate).
    void Process(const PointerSample& sample);
    void OnPreUpdate() override;

private:
    void press(Vec2 position);
    void move(Vec2 position);
    void release(Vec2 position);
    RaycastResult raycastTop(Vec2 position) const;

    CanvasSystem& canvases_;
    InputSystem& input_;
    PointerEventData pointer_;
    bool pressed_ = false;
    Ref<GameObject> lastPress_;
};

}  // namespace engine
