/*
 * Scrolls by changing the content's anchored position, on drag or when a normalized position is
 * set. Each operation starts from bounds, which measures content and view in the viewport's local
 * space, so edges can be compared directly. A drag records its start in OnBeginDrag, and OnDrag
 * derives every later position from that start before clamping and raising onValueChanged. Without
 * content or a view box the operations do nothing, and normalized positions read as 0.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Lets the same code serve both directions: axis 0 is x, any other value is y.
float axisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::bounds(Rect& view, Rect& cb) const {
    RectTransform* vr = viewRect();
    RectTransform* c = content.get();
    if (!vr || !c) return false;
    view = vr->rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // GetWorldCorners first brings the content's position up to date. Taking the extremes of all
    // four corners gives an upright bounding box even when the content is scaled or rotated
    // relative to the view.
    for (Vec3 w : c->GetWorldCorners()) {
        Vec3 l = vr->transform().InverseTransformPoint(w);
        x0 = std::min(x0, l.x); y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x); y1 = std::max(y1, l.y);
    }
    // Content smaller than the view counts as view-sized around its pivot, so it cannot be moved.
    Vec2 pivot = c->pivot();
    float w = x1 - x0, h = y1 - y0;
    // The missing width is shared out by the pivot. A view of 200 with content of 120 and pivot
    // 0.25 lacks 80, so 20 is added on the left and 60 on the right.
    if (w < view.width) { float e = view.width - w; x0 -= e * pivot.x; x1 += e * (1 - pivot.x); }
    if (h < view.height) { float e = view.height - h; y0 -= e * pivot.y; y1 += e * (1 - pivot.y); }
    cb = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

float ScrollRect::normalized(int axis) {
    Rect view, cb;
    if (!bounds(view, cb)) return 0;
    // The hidden length is what scrolling can cover. With the view starting at 0 and 100 long, and
    // content starting at -150 and 400 long, it is 300 and the position is 150 / 300 = 0.5.
    float hidden = axisOf(cb.size(), axis) - axisOf(view.size(), axis);
    float viewMin = axisOf(view.min(), axis), contentMin = axisOf(cb.min(), axis);
    // With next to nothing hidden the division would be meaningless, so the answer is one of the
    // two ends, depending on which side the content starts.
    if (hidden <= 1e-4f) return viewMin > contentMin ? 1.f : 0.f;
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::setNormalized(int axis, float v) {
    Rect view, cb;
    RectTransform* c = content.get();
    if (!c || !bounds(view, cb)) return;
    float hidden = axisOf(cb.size(), axis) - axisOf(view.size(), axis);
    // The inverse of normalized. With a view minimum of 0 and 300 hidden, v = 0.25 wants the
    // content to start at -75. Values outside 0..1 are not limited here and move the content past
    // the edge.
    float desiredMin = axisOf(view.min(), axis) - v * hidden;
    float delta = desiredMin - axisOf(cb.min(), axis);
    // Returns before the event, so setting the position it already has does not notify listeners.
    if (std::fabs(delta) < 1e-6f) return;
    Vec2 a = c->anchoredPosition();
    (axis == 0 ? a.x : a.y) += delta;
    c->setAnchoredPosition(a);
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() { return normalized(1); }
// Setting a position right after building content must see the content's laid-out size.
void ScrollRect::setVerticalNormalizedPosition(float v) {
    Canvas::ForceUpdateCanvases();
    setNormalized(1, v);
}
float ScrollRect::horizontalNormalizedPosition() { return normalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float v) {
    Canvas::ForceUpdateCanvases();
    setNormalized(0, v);
}
Vec2 ScrollRect::normalizedPosition() { return {normalized(0), normalized(1)}; }
void ScrollRect::setNormalizedPosition(Vec2 v) {
    Canvas::ForceUpdateCanvases();
    // The axes are applied one after the other, so a change in both raises onValueChanged twice,
    // the first time with the old vertical value.
    setNormalized(0, v.x);
    setNormalized(1, v.y);
}

void ScrollRect::clampContent() {
    Rect view, cb;
    RectTransform* c = content.get();
    if (!c || !bounds(view, cb)) return;
    Vec2 off{};
    for (int axis = 0; axis < 2; ++axis) {
        float vmin = axisOf(view.min(), axis), vmax = axisOf(view.max(), axis);
        float cmin = axisOf(cb.min(), axis), cmax = axisOf(cb.max(), axis);
        // A gap at the minimum edge is closed first, otherwise one at the maximum edge. In a view
        // from 0 to 100, content starting at 30 moves by -30, and content ending at 80 moves by
        // 20. As bounds makes the content at least as large as the view, closing one gap cannot
        // open the other.
        float o = cmin > vmin ? vmin - cmin : (cmax < vmax ? vmax - cmax : 0.f);
        (axis == 0 ? off.x : off.y) = o;
    }
    if (off.x != 0 || off.y != 0) c->setAnchoredPosition(c->anchoredPosition() + off);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* vr = viewRect();
    RectTransform* c = content.get();
    if (e.button != PointerEventData::InputButton::Left || !vr || !c || !isActiveAndEnabled()) return;
    // The start is stored in the viewport's space and not the content's, because the content moves
    // under the pointer during the drag. If the point cannot be mapped, no drag is started.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vr, e.position, e.pressEventCamera(), pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* vr = viewRect();
    RectTransform* c = content.get();
    if (!dragging_ || !vr || !c) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vr, e.position, e.pressEventCamera(), local)) return;
    // Measured from the start of the drag and not from the last event, so rounding does not build
    // up, and a pointer that went past a clamped edge has to come back before the content moves
    // again.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 now = c->anchoredPosition();
    // A locked axis keeps the content's current position, so a change made by other code during
    // the drag survives.
    if (!horizontal) pos.x = now.x;
    if (!vertical) pos.y = now.y;
    c->setAnchoredPosition(pos);
    if (movementType != MovementType::Unrestricted) clampContent();
    // Raised for each drag event that gets this far, even when clamping left the content where it
    // was.
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

static const bool scrollRegistered = [] {
    RegisterEnum<ScrollRect::MovementType>({{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                            {"Elastic", ScrollRect::MovementType::Elastic},
                                            {"Clamped", ScrollRect::MovementType::Clamped}});
    RegisterComponent<ScrollRect, Component>("ScrollRect", [](auto& t) {
        t.field("content", &ScrollRect::content);
        t.field("viewport", &ScrollRect::viewport);
        t.field("horizontal", &ScrollRect::horizontal);
        t.field("vertical", &ScrollRect::vertical);
        t.field("movementType", &ScrollRect::movementType);
    });
    // RectMask2D has no fields to describe, so its name is all that is registered.
    RegisterComponent<RectMask2D, Component>("RectMask2D");
    return true;
}();

}  // namespace engine
