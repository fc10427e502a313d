#pragma once
// A scroll view: dragging moves the content box inside the viewport box, kept from running past
// its edges (elastic movement settles at once, so it behaves as clamped). Normalized positions run
// 0..1 over the hidden part of the content: vertical 1 is the top, horizontal 0 the left edge.
// Setting one first runs the canvas layout, so it works on content built in the same frame.
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // Defaults to this object's box.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    Event<Vec2> onValueChanged;

    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float v);
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 v);
    // Stops any movement (there is no inertia here; kept for callers that expect it).
    void StopMovement() {}
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* viewRect() const;
    // Content and view bounds in the viewport's local space.
    bool bounds(Rect& view, Rect& contentBounds) const;
    float normalized(int axis);
    void setNormalized(int axis, float v);
    void clampContent();

    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
};

}  // namespace engine
