#pragma once
// Base of the pressable controls: the interactable switch, the pressed state and the colour tint
// of the target graphic (which the draw list applies).
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1};
    Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1};
    Color selectedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1};
    Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Defaults to a graphic on the same object.
    Ref<Graphic> targetGraphic;

    // Its own switch and every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Color currentTint() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
