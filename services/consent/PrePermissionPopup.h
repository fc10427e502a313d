#pragma once
// The popup that asks the player to allow tracking before the system prompt. Its panel scales in with
// the open curve on a real-time tween (it runs while the game is frozen), then its two buttons are bound
// and made interactable; either answer makes them inert again, scales the panel out with the close
// curve, calls the answer's callback and destroys the popup.
#include <functional>
#include <memory>

#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

namespace pelk {

class PrePermissionPopup : public engine::Component {
public:
    static constexpr float CloseDurationFactor = 0.66f;

    // Stores the callbacks, shows the remote "PrePermissionContent" text in the labels when there is
    // one, and plays the open animation over `duration` seconds of real time; the buttons work once it
    // has ended.
    void Open(float duration, std::function<void()> noCallback, std::function<void()> yesCallback);
    // Plays the close animation, then calls `callback`, clears the stored callbacks and destroys itself.
    void Close(std::function<void()> callback);

    // What a click on each button does (their onClick is bound to these once the popup has opened):
    // nothing unless the answers are bound and the buttons interactable.
    void PressNo();
    void PressYes();
    // Whether the popup takes answers now (it sets both buttons' interactable to match).
    bool ButtonsInteractable() const { return _buttonsInteractable; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Authored.
    engine::Ref<engine::Transform> _animParent;
    engine::Ref<engine::Button> _noButton;
    engine::Ref<engine::Button> _yesButton;
    engine::AnimationCurve _openAnim = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve _closeAnim = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Text> _tmpText;  // the rich-text label
    float _animDuration = 0.25f;
    // The sprites the template's images name; added to the sprite library when the popup wakes.
    std::shared_ptr<engine::SpriteAtlas> _spriteAtlas;

private:
    void Animate(const engine::AnimationCurve& curve, float duration, std::function<void()> onEnd);
    void SetInteractable(bool interactable);
    void BindButtons();
    void UnbindButtons();

    std::function<void()> _noAction;
    std::function<void()> _yesAction;
    bool _answersBound = false;
    bool _buttonsInteractable = false;
    bool _closing = false;
    engine::Tween _animTween;
};

}  // namespace pelk
