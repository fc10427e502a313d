/*
 * Keeps a number within a range and mirrors it in the anchors of a fill box and a handle. A press
 * or drag becomes a fraction from 0 to 1, which setNormalizedValue maps onto the range and
 * setValue clamps, stores, shows and reports. Reads clamp as well, so value() follows a changed
 * limit at once, while the boxes move only at the next updateVisuals.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include <algorithm>
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

float Slider::clampValue(float v) const {
    // The limits may be given in reverse order, but std::clamp requires lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::SetValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    float before = value();
    SetValueWithoutNotify(v);
    // Compared after clamping: in a range of 0 to 1 with the value at 1, setting 5 stores 1 again
    // and nobody is notified.
    if (value_ == before) return;
    UiActions::InvokeAll(onValueChangedCalls, std::to_string(value_));
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

// In a range of 10 to 20, 0.25 gives 12.5, which wholeNumbers then rounds to 13.
void Slider::setNormalizedValue(float n) { setValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::updateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    // Works on a copy and replaces one component, so the other axis keeps its full stretch from 0
    // to 1.
    auto along = [&](Vec2 v, float x) { (axis == 0 ? v.x : v.y) = x; return v; };
    if (RectTransform* f = fillRect.get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        // A reversed fill grows from the far end: at n = 0.25 it spans 0.75 to 1 instead of 0 to
        // 0.25.
        if (reverse) amin = along(amin, 1 - n);
        else amax = along(amax, n);
        f->setAnchorMin(amin);
        f->setAnchorMax(amax);
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reverse ? 1 - n : n;
        // Both anchors get the same coordinate along the axis, which pins the handle to a point
        // there while it still spans the box across it.
        h->setAnchorMin(along({0, 0}, p));
        h->setAnchorMax(along({1, 1}, p));
    }
}

void Slider::setFromPointer(const PointerEventData& e) {
    // The handle moves inside its parent box; without a handle the fill's parent, else this box.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera(), local)) return;
    Rect r = area->rect();
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With a box starting at x = -50 and 200 wide, a local x of 0 gives 50 / 200 = 0.25. The clamp
    // holds a drag beyond the box at its ends. The flip below undoes the one in updateVisuals.
    float n = Mathf::Clamp01(((axis == 0 ? local.x : local.y) - (axis == 0 ? r.x : r.y)) / size);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base call returns nothing, so its button and interactable tests are repeated before the
    // value may move.
    if (e.button == PointerEventData::InputButton::Left && IsInteractable()) setFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable()) setFromPointer(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Loading through the registered "value" field can write value_ without clampValue, so it is
    // brought into range here, without notifying listeners.
    value_ = clampValue(value_);
    updateVisuals();
}

const bool Slider::registered_ = [] {
    RegisterEnum<Slider::Direction>({{"LeftToRight", Slider::Direction::LeftToRight},
                                     {"RightToLeft", Slider::Direction::RightToLeft},
                                     {"BottomToTop", Slider::Direction::BottomToTop},
                                     {"TopToBottom", Slider::Direction::TopToBottom}});
    return RegisterComponent<Slider, Selectable>("Slider", [](auto& t) {
        t.field("fillRect", &Slider::fillRect);
        t.field("handleRect", &Slider::handleRect);
        t.field("direction", &Slider::direction);
        t.field("minValue", &Slider::minValue);
        t.field("maxValue", &Slider::maxValue);
        t.field("wholeNumbers", &Slider::wholeNumbers);
        t.field("value", &Slider::value_);
        t.field("onValueChanged", &Slider::onValueChangedCalls);
    });
}();

}  // namespace engine
