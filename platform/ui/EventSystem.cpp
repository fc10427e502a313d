/*
 * Runs a single pointer through press, move and release, turning its samples into handler calls on
 * the objects under it. One PointerEventData is reused throughout: press records the objects that
 * take the press and the drag, move and release act on those records, and release clears them.
 * Each step hit-tests anew through the canvas system.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasSystem.h"

namespace engine {

namespace {
constexpr double kDoubleClickSeconds = 0.3;
}

EventSystem::EventSystem(World& world)
    : WorldSystem(world), canvases_(world.system<CanvasSystem>()), input_(world.system<InputSystem>()) {}

EventSystem& EventSystem::current() { return World::Get().system<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const { return canvases_.RaycastAll(screenPoint); }

RaycastResult EventSystem::raycastTop(Vec2 position) const {
    auto hits = canvases_.RaycastAll(position);
    return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::IsPointerOverGameObject() const {
    return input_.pointerKnown() && raycastTop(input_.pointerPosition()).isValid();
}

void EventSystem::OnPreUpdate() {
    if (input_.pointerSamples().empty()) return;
    // Hit tests read the boxes as the last layout left them, so changes made since then must be
    // laid out before the samples are handled.
    canvases_.UpdateLayout();
    // A handler may feed more input; those samples wait for the next frame's list.
    std::vector<PointerSample> samples = input_.pointerSamples();
    for (const PointerSample& s : samples) Process(s);
}

void EventSystem::Process(const PointerSample& s) {
    switch (s.action) {
        case PointerAction::Down: press(s.position); break;
        case PointerAction::Move: move(s.position); break;
        case PointerAction::Up: release(s.position); break;
    }
}

void EventSystem::press(Vec2 position) {
    // A second press without a release in between first ends the old one, with its pointer-up and
    // any click or drag end, so no handler is left waiting.
    if (pressed_) release(position);
    PointerEventData& e = pointer_;
    e.position = e.pressPosition = position;
    e.delta = {};
    e.used = false;
    // These flags are set before the pointer-down handlers run, so a handler can clear them for
    // this press, for instance to drag without a threshold.
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pointerCurrentRaycast = e.pointerPressRaycast = raycastTop(position);
    GameObject* hit = e.pointerCurrentRaycast.gameObject.get();
    e.pointerEnter.reset(hit);
    pressed_ = true;

    GameObject* took = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // With no pointer-down handler, the click handler becomes the pressed object, so release can
    // still match it.
    if (!took) took = ExecuteEvents::FindHandler<IPointerClickHandler>(hit);
    double now = world().time().unscaledTime;
    // Time is measured from the previous press: presses on one object at 5.0 and 5.2 seconds count
    // 2, and another at 5.6 starts again at 1. lastPress_ is needed because release clears
    // pointerPress.
    if (took && lastPress_.get() == took && now - e.clickTime < kDoubleClickSeconds) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = static_cast<float>(now);
    e.pointerPress.reset(took);
    lastPress_.reset(took);
    e.rawPointerPress.reset(hit);
    e.pointerDrag.reset(ExecuteEvents::FindHandler<IDragHandler>(hit));
}

void EventSystem::move(Vec2 position) {
    PointerEventData& e = pointer_;
    e.delta = position - e.position;
    e.position = position;
    e.pointerCurrentRaycast = raycastTop(position);
    e.pointerEnter = e.pointerCurrentRaycast.gameObject;
    if (!pressed_) return;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths to avoid a root. At the default of 10, a travel of (6, 7) gives
        // 85 and waits, while (6, 8) gives 100 and starts the drag.
        if (e.useDragThreshold && (position - e.pressPosition).sqrMagnitude() < threshold * threshold) return;
        e.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (GameObject* press = e.pointerPress.get(); press && press != drag) {
        // The drag belongs to another object: the press ends here without a click.
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        // Clearing the press also keeps release from raising pointer-up a second time.
        e.pointerPress.reset();
        e.rawPointerPress.reset();
    }
    // Read again because the handlers called above may have changed it.
    if (GameObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::release(Vec2 position) {
    PointerEventData& e = pointer_;
    if (position != e.position) {
        e.delta = position - e.position;
        e.position = position;
    }
    e.pointerCurrentRaycast = raycastTop(position);
    e.pointerEnter = e.pointerCurrentRaycast.gameObject;
    if (!pressed_) return;
    // Cleared before any handler runs, so handlers already see the pointer as up.
    pressed_ = false;
    GameObject* press = e.pointerPress.get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The search climbs from the object now under the pointer, so releasing over a child of the
    // pressed button still clicks it.
    GameObject* clickHandler = ExecuteEvents::FindHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.get());
    if (press && press == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    // Sent after pointer-up and click, and only if the drag really began.
    if (GameObject* d = e.pointerDrag.get(); d && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
}

}  // namespace engine
