/*
 * A left pointer click and a call from code both go through Press, so an inactive, disabled or
 * non-interactable button ignores either one without running any calls.
 */
#include "platform/ui/Button.h"

#include "platform/runtime/Serialize.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UiActions::InvokeAll(onClickCalls);
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

static const bool buttonRegistered = RegisterComponent<Button, Selectable>("Button", [](auto& t) {
    t.field("onClick", &Button::onClickCalls);
});

}  // namespace engine
