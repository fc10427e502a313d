#include "platform/ui/UiLookup.h"

#include <unordered_map>

#include "platform/runtime/GameObject.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

namespace {

uint32_t Classify(const Component& c) {
    uint32_t k = 0;
    if (dynamic_cast<const RectTransform*>(&c)) k |= kRectTransform;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
    if (dynamic_cast<const CanvasScaler*>(&c)) k |= kCanvasScaler;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= kCanvasGroup;
    if (dynamic_cast<const GraphicRaycaster*>(&c)) k |= kGraphicRaycaster;
    if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
    if (dynamic_cast<const RectMask2D*>(&c)) k |= kRectMask2D;
    if (dynamic_cast<const LayoutGroup*>(&c)) k |= kLayoutGroup;
    if (dynamic_cast<const ContentSizeFitter*>(&c)) k |= kContentSizeFitter;
    if (dynamic_cast<const LayoutElement*>(&c)) k |= kLayoutElement;
    if (dynamic_cast<const Selectable*>(&c)) k |= kSelectable;
    return k;
}

}  // namespace

uint32_t KindOf(const Component& c) {
    // A type record belongs to exactly one concrete class, so its answer can be kept: a small
    // direct-mapped table in front of a map, as this runs for every component the canvas passes.
    const TypeInfo* t = c.typeInfo();
    if (!t) {
        if (&c.gameObject().transform() == &c) return 0;  // every object's Transform, which has no record
        return Classify(c);
    }
    struct Slot {
        const TypeInfo* type = nullptr;
        uint32_t kinds = 0;
    };
    static Slot slots[256];
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(t) >> 4) & 255];
    if (slot.type == t) return slot.kinds;
    static std::unordered_map<const TypeInfo*, uint32_t> known;
    auto it = known.find(t);
    uint32_t k = it != known.end() ? it->second : known.emplace(t, Classify(c)).first->second;
    slot = {t, k};
    return k;
}

}  // namespace engine::ui
