#pragma once
// A value between min and max, shown by a fill box and a handle and set by pressing or dragging.
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;

    float value() const;
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(const PointerEventData& e);
    float value_ = 0;
    static const bool registered_;
};

}  // namespace engine
