#pragma once
// Pointer events of the canvas. A component takes an event by also deriving from its handler
// interface; the event system looks for the handler on the object hit and then up its parents.
#include "platform/math/Vec.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the graphic's root canvas
    Camera* eventCamera = nullptr;
    Vec2 screenPosition{};
    Vec3 worldPosition{};
    float distance = 0;
    int sortingOrder = 0;
    int depth = 0;  // draw position: higher is drawn later, on top
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vec2 position{};
    Vec2 delta{};
    Vec2 pressPosition{};
    // What the pointer is over, what took the press, what the press first hit, and what takes the drag.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Calling handlers: Execute runs every enabled handler of I on one object; FindHandler walks up to
// the first object that has one.
namespace ExecuteEvents {

template <class I>
bool HasHandler(const GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    for (auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->destroyRequested()) return true;
    return false;
}

template <class I>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

template <class I, class F>
bool Execute(GameObject* go, F&& call) {
    if (!go) return false;
    // Handlers may add or remove components: collect first.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->destroyRequested()) continue;
        call(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

// Runs the handler of the first object at or above `go` that has one; returns that object.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = FindHandler<I>(go);
    if (target) Execute<I>(target, call);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace engine
