/*
 * Flips a boolean on a left click and matches a graphic to it through its alpha. A change made
 * through setIsOn notifies listeners; SetIsOnWithoutNotify and OnEnable only refresh the graphic.
 */
#include "platform/ui/Toggle.h"

#include "platform/runtime/Serialize.h"
#include "platform/ui/Graphic.h"

namespace engine {

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setCanvasRendererAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change before the callbacks, so a listener that reads isOn() gets the new
    // value.
    SetIsOnWithoutNotify(on);
    UiActions::InvokeAll(onValueChangedCalls, on ? "true" : "false");
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    showGraphic();
}

const bool Toggle::registered_ = RegisterComponent<Toggle, Selectable>("Toggle", [](auto& t) {
    t.field("isOn", &Toggle::isOn_);
    t.field("graphic", &Toggle::graphic);
    t.field("onValueChanged", &Toggle::onValueChangedCalls);
});

}  // namespace engine
