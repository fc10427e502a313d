#pragma once
// The popup that asks the player to allow tracking before the system prompt. It scales in with its
// open curve (real time, so it runs while the game is frozen), then binds its two buttons; either
// answer scales it out with the close curve, calls the answer's callback and destroys the popup.
#include <functional>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

namespace pelk {

class PrePermissionPopup : public engine::Component {
public:
    static constexpr float CloseDurationFactor = 0.66f;

    // Stores the callbacks, shows the remote "PrePermissionContent" text when there is one, and plays
    // the open animation over `duration` seconds of real time; the buttons work once it has ended.
    void Open(float duration, std::function<void()> noCallback, std::function<void()> yesCallback);
    // Plays the close animation, then calls `callback`, clears the stored callbacks and destroys itself.
    void Close(std::function<void()> callback);

    // What a press on each button does: nothing unless the buttons are bound and interactable.
    void PressNo();
    void PressYes();
    bool ButtonsInteractable() const { return _buttonsInteractable; }
    // The text the labels show (empty while they keep their authored text).
    const std::string& ContentText() const { return _contentText; }

    void OnEnable() override;
    void OnDestroy() override;

    // Authored.
    engine::Ref<engine::Transform> _animParent;
    engine::Ref<engine::GameObject> _noButton;
    engine::Ref<engine::GameObject> _yesButton;
    engine::AnimationCurve _openAnim = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve _closeAnim = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
    engine::Ref<engine::GameObject> _text;
    engine::Ref<engine::GameObject> _tmpText;
    float _animDuration = 0.25f;

private:
    engine::Routine Animate(engine::AnimationCurve curve, float duration, std::function<void()> onEnd);
    void SetButtons(std::function<void()> onNo, std::function<void()> onYes, bool interactable);

    std::function<void()> _noAction;
    std::function<void()> _yesAction;
    std::function<void()> _noBinding;   // what the no-button does now
    std::function<void()> _yesBinding;  // what the yes-button does now
    bool _buttonsInteractable = false;
    bool _closing = false;
    std::string _contentText;
};

}  // namespace pelk
