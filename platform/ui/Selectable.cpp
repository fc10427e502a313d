/*
 * Turns a control's interactable and pressed state into one tint colour. Pointer events set and
 * clear pressed_, and currentTint works the colour out on each call, so nothing here writes to the
 * target graphic. Enabling registers the control with the CanvasSystem; disabling unregisters it
 * and drops a press in progress.
 */
#include "platform/ui/Selectable.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Effective(gameObject()).interactable; }

Color Selectable::currentTint() const {
    if (transition == Transition::None) return Color::white();
    // Disabled wins over pressed: a control switched off while held shows disabledColor even
    // though pressed_ is still true.
    Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    return c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // No IsInteractable test here: a control switched off during a press must still let go, or it
    // would look pressed once switched on again.
    if (e.button == PointerEventData::InputButton::Left) pressed_ = false;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic.reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() { world().system<CanvasSystem>().RegisterSelectable(*this); }

void Selectable::OnDisable() {
    pressed_ = false;
    // Unlike OnEnable, this copes with a CanvasSystem that is absent, when there is nothing to
    // unregister from.
    if (CanvasSystem* s = world().findSystem<CanvasSystem>()) s->UnregisterSelectable(*this);
}

static const bool selectableRegistered = [] {
    RegisterRecord<ColorBlock>("ColorBlock", [](auto& t) {
        t.field("normalColor", &ColorBlock::normalColor);
        t.field("highlightedColor", &ColorBlock::highlightedColor);
        t.field("pressedColor", &ColorBlock::pressedColor);
        t.field("selectedColor", &ColorBlock::selectedColor);
        t.field("disabledColor", &ColorBlock::disabledColor);
        t.field("colorMultiplier", &ColorBlock::colorMultiplier);
        t.field("fadeDuration", &ColorBlock::fadeDuration);
    });
    RegisterEnum<Selectable::Transition>({{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    RegisterComponent<Selectable, Component>("Selectable", [](auto& t) {
        t.field("interactable", &Selectable::interactable);
        t.field("transition", &Selectable::transition);
        t.field("colors", &Selectable::colors);
        t.field("targetGraphic", &Selectable::targetGraphic);
    });
    return true;
}();

}  // namespace engine
