/*
 * Runs one question to the player from opening to destruction. Open stores both answers and starts
 * the scale-in tween; its end binds the buttons, and a press hands the matching callback to Close,
 * which scales the panel out, calls it and destroys the object. Two flags, _answersBound and
 * _buttonsInteractable, gate the presses, while _closing makes the first Close final. Both
 * animations share Animate and one tween handle.
 */
#include "services/consent/PrePermissionPopup.h"

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "services/consent/TransformExtensions.h"
#include "services/core/PelkCore.h"

namespace pelk {

void PrePermissionPopup::Awake() {
    if (_spriteAtlas) engine::SpriteLibrary::Add(_spriteAtlas);
}

void PrePermissionPopup::OnEnable() {
    // Keeps the panel invisible between activation and the first scale that Open applies.
    if (_animParent) _animParent->setLocalScale({0, 0, 0});
}

void PrePermissionPopup::OnDestroy() {
    _noAction = nullptr;
    _yesAction = nullptr;
    UnbindButtons();
}

void PrePermissionPopup::SetInteractable(bool interactable) {
    // The flag is kept even when a button reference is missing, since PressNo and PressYes test it
    // rather than the widgets.
    _buttonsInteractable = interactable;
    if (_noButton) _noButton->interactable = interactable;
    if (_yesButton) _yesButton->interactable = interactable;
}

void PrePermissionPopup::BindButtons() {
    // Clearing this popup's earlier handlers first keeps a repeated bind from answering one click
    // twice.
    UnbindButtons();
    // Owned by the popup: a button that outlives it never calls into it.
    if (_noButton) _noButton->onClick.AddOwned(this, [this] { PressNo(); });
    if (_yesButton) _yesButton->onClick.AddOwned(this, [this] { PressYes(); });
    _answersBound = true;
}

void PrePermissionPopup::UnbindButtons() {
    if (_noButton) _noButton->onClick.Remove(this);
    if (_yesButton) _yesButton->onClick.Remove(this);
    _answersBound = false;
}

void PrePermissionPopup::Open(float duration, std::function<void()> noCallback, std::function<void()> yesCallback) {
    _noAction = std::move(noCallback);
    _yesAction = std::move(yesCallback);
    IRemoteConfigManager* remote = PelkCore::RemoteConfigManager();
    // With no initialized manager, or an empty text, the labels keep what they already show.
    if (remote && remote->IsInitalized()) {
        const std::string content = remote->GetString("PrePermissionContent", "");
        if (!content.empty()) {
            if (_text) _text->text = content;
            if (_tmpText) _tmpText->text = content;
        }
    }
    SetInteractable(false);
    // Close derives its own length from this: 0.25 s open gives 0.25 * 0.66 = 0.165 s.
    _animDuration = duration;
    Animate(_openAnim, duration, [this] {
        BindButtons();
        SetInteractable(true);
    });
}

void PrePermissionPopup::Close(std::function<void()> callback) {
    // A second call is dropped together with its callback, so one answer at most is delivered.
    if (_closing) return;
    _closing = true;
    SetInteractable(false);
    Animate(_closeAnim, _animDuration * CloseDurationFactor, [this, callback = std::move(callback)] {
        // The callback runs before Destroy is requested, so the popup still exists while the
        // answer is handled.
        if (callback) callback();
        _noAction = nullptr;
        _yesAction = nullptr;
        engine::Destroy(&gameObject());
    });
}

void PrePermissionPopup::PressNo() {
    // Close takes its callback by value, so clearing _noAction later leaves the copy held by the
    // tween intact.
    if (_answersBound && _buttonsInteractable) Close(_noAction);
}

void PrePermissionPopup::PressYes() {
    if (_answersBound && _buttonsInteractable) Close(_yesAction);
}

void PrePermissionPopup::Animate(const engine::AnimationCurve& curve, float duration, std::function<void()> onEnd) {
    // Stops an earlier animation from writing the same scale as the new one.
    _animTween.Kill();
    // The curve is the easing: the tween only supplies the elapsed fraction, linearly, on the unscaled
    // clock, because the game's time scale is 0 while the popup is up.
    auto shape = std::make_shared<const engine::AnimationCurve>(curve);
    engine::Ref<engine::Transform> target = _animParent;
    auto scale = [target, shape](float f) {
        if (engine::Transform* t = target.get()) TransformExtensions::ScaleWithCurve(*t, f, *shape);
    };
    // Applies the curve's start at once instead of waiting for the tween's first update: 0 for the
    // default open curve, 1 for the default close curve.
    scale(0);
    _animTween = engine::DOVirtual::Float(0, 1, duration, scale)
                     .SetEase(engine::Ease::Linear)
                     .SetUpdate(true)
                     .SetTarget(this)
                     .SetLink(this)
                     .OnComplete([this, onEnd = std::move(onEnd)] {
                         engine::Log::Info("Callback called");
                         onEnd();
                     });
}

namespace {
const bool prePermissionPopupRegistered = engine::RegisterComponent<PrePermissionPopup, engine::Component>("PrePermissionPopup", [](auto& t) {
    t.field("_animParent", &PrePermissionPopup::_animParent);
    t.field("_noButton", &PrePermissionPopup::_noButton);
    t.field("_yesButton", &PrePermissionPopup::_yesButton);
    t.field("_openAnim", &PrePermissionPopup::_openAnim);
    t.field("_closeAnim", &PrePermissionPopup::_closeAnim);
    t.field("_text", &PrePermissionPopup::_text);
    t.field("_tmpText", &PrePermissionPopup::_tmpText);
    t.field("_animDuration", &PrePermissionPopup::_animDuration);
    t.field("_spriteAtlas", &PrePermissionPopup::_spriteAtlas);
});
}  // namespace

}  // namespace pelk
