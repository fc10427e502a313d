#include "services/consent/PrePermissionPopup.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "services/consent/TransformExtensions.h"
#include "services/core/PelkCore.h"

namespace pelk {

void PrePermissionPopup::OnEnable() {
    if (_animParent) _animParent->setLocalScale({0, 0, 0});
}

void PrePermissionPopup::OnDestroy() {
    _noAction = nullptr;
    _yesAction = nullptr;
    _noBinding = nullptr;
    _yesBinding = nullptr;
}

void PrePermissionPopup::SetButtons(std::function<void()> onNo, std::function<void()> onYes, bool interactable) {
    _noBinding = std::move(onNo);
    _yesBinding = std::move(onYes);
    _buttonsInteractable = interactable;
}

void PrePermissionPopup::Open(float duration, std::function<void()> noCallback, std::function<void()> yesCallback) {
    _noAction = std::move(noCallback);
    _yesAction = std::move(yesCallback);
    IRemoteConfigManager* remote = PelkCore::RemoteConfigManager();
    if (remote->IsInitalized()) {
        std::string content = remote->GetString("PrePermissionContent", "");
        if (!content.empty() && (_text || _tmpText)) _contentText = content;
    }
    _buttonsInteractable = false;
    _animDuration = duration;
    StartRoutine(Animate(_openAnim, duration, [this] {
        SetButtons([this] { Close(_noAction); }, [this] { Close(_yesAction); }, true);
    }));
}

void PrePermissionPopup::Close(std::function<void()> callback) {
    if (_closing) return;
    _closing = true;
    _buttonsInteractable = false;
    StartRoutine(Animate(_closeAnim, _animDuration * CloseDurationFactor, [this, callback] {
        if (callback) callback();
        _noAction = nullptr;
        _yesAction = nullptr;
        engine::Destroy(&gameObject());
    }));
}

void PrePermissionPopup::PressNo() {
    if (_buttonsInteractable && _noBinding) {
        auto bound = _noBinding;
        bound();
    }
}

void PrePermissionPopup::PressYes() {
    if (_buttonsInteractable && _yesBinding) {
        auto bound = _yesBinding;
        bound();
    }
}

engine::Routine PrePermissionPopup::Animate(engine::AnimationCurve curve, float duration, std::function<void()> onEnd) {
    // Real time: the game's time scale is 0 while the popup is up.
    const double start = engine::Time::realtimeSinceStartup();
    while (true) {
        const double elapsed = engine::Time::realtimeSinceStartup() - start;
        if (duration <= 0 || elapsed >= duration) break;
        if (_animParent) TransformExtensions::ScaleWithCurve(*_animParent, static_cast<float>(elapsed / duration), curve);
        co_await engine::NextFrame();
    }
    if (_animParent) TransformExtensions::ScaleWithCurve(*_animParent, 1.f, curve);
    engine::Log::Info("Callback called");
    onEnd();
}

namespace {
const bool registered = engine::RegisterComponent<PrePermissionPopup, engine::Component>("PrePermissionPopup", [](auto& t) {
    t.field("_animParent", &PrePermissionPopup::_animParent);
    t.field("_noButton", &PrePermissionPopup::_noButton);
    t.field("_yesButton", &PrePermissionPopup::_yesButton);
    t.field("_openAnim", &PrePermissionPopup::_openAnim);
    t.field("_closeAnim", &PrePermissionPopup::_closeAnim);
    t.field("_text", &PrePermissionPopup::_text);
    t.field("_tmpText", &PrePermissionPopup::_tmpText);
    t.field("_animDuration", &PrePermissionPopup::_animDuration);
});
}  // namespace

}  // namespace pelk
