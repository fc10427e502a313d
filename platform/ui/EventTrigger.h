#pragma once
// Passes the pointer events of its object on as events, for code that wires an input area
// (a drag pad, a tap area) without a component of its own. Like any handler it takes the press,
// the click and the drag of its object.
#include "platform/runtime/Event.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    Event<PointerEventData&> onPointerDown;
    Event<PointerEventData&> onPointerUp;
    Event<PointerEventData&> onPointerClick;
    Event<PointerEventData&> onBeginDrag;
    Event<PointerEventData&> onDrag;
    Event<PointerEventData&> onEndDrag;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace engine
