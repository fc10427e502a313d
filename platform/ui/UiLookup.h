#pragma once
// Fast component lookups for the canvas code, which asks every UI object each frame for its box,
// groups, graphics and layout parts. What a component is gets worked out once per component type
// (by its type record) instead of by a dynamic cast on every call.
#include <cstdint>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace engine {

class RectTransform;
class Canvas;
class CanvasScaler;
class CanvasGroup;
class GraphicRaycaster;
class Graphic;
class RectMask2D;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class Selectable;

namespace ui {

enum Kind : uint32_t {
    kRectTransform = 1u << 0,
    kCanvas = 1u << 1,
    kCanvasScaler = 1u << 2,
    kCanvasGroup = 1u << 3,
    kGraphicRaycaster = 1u << 4,
    kGraphic = 1u << 5,
    kRectMask2D = 1u << 6,
    kLayoutGroup = 1u << 7,
    kContentSizeFitter = 1u << 8,
    kLayoutElement = 1u << 9,
    kSelectable = 1u << 10,
};

// The kinds a component is (several for a class that derives from more than one).
uint32_t KindOf(const Component& c);

template <class T> struct KindFor;
template <> struct KindFor<RectTransform> { static constexpr uint32_t value = kRectTransform; };
template <> struct KindFor<Canvas> { static constexpr uint32_t value = kCanvas; };
template <> struct KindFor<CanvasScaler> { static constexpr uint32_t value = kCanvasScaler; };
template <> struct KindFor<CanvasGroup> { static constexpr uint32_t value = kCanvasGroup; };
template <> struct KindFor<GraphicRaycaster> { static constexpr uint32_t value = kGraphicRaycaster; };
template <> struct KindFor<Graphic> { static constexpr uint32_t value = kGraphic; };
template <> struct KindFor<RectMask2D> { static constexpr uint32_t value = kRectMask2D; };
template <> struct KindFor<LayoutGroup> { static constexpr uint32_t value = kLayoutGroup; };
template <> struct KindFor<ContentSizeFitter> { static constexpr uint32_t value = kContentSizeFitter; };
template <> struct KindFor<LayoutElement> { static constexpr uint32_t value = kLayoutElement; };
template <> struct KindFor<Selectable> { static constexpr uint32_t value = kSelectable; };

// The first live component of T on the object, like GetComponent<T>.
template <class T>
T* Find(const GameObject& go) {
    for (auto& c : go.components())
        if (!c->destroyRequested() && (KindOf(*c) & KindFor<T>::value)) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T, class F>
void ForEach(const GameObject& go, F&& fn) {
    for (auto& c : go.components())
        if (!c->destroyRequested() && (KindOf(*c) & KindFor<T>::value)) fn(static_cast<T*>(c.get()));
}

// On the object or the nearest parent that has one, active or not.
template <class T>
T* FindInParents(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (T* c = Find<T>(t->gameObject())) return c;
    return nullptr;
}

}  // namespace ui
}  // namespace engine
