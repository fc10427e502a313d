#pragma once
// A click target: a press and a release on the same button while it is interactable raise onClick.
// Code adds listeners to `onClick` (removed by key or all at once); files bind `onClickCalls`.
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    std::vector<PersistentCall> onClickCalls;

    // Raises the click as a pointer click would (the authored calls first, then the listeners).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
