/*
 * Drives a ring widget's fill, colour, icon and visibility. Callers feed progress, status or
 * requirement mode in. Each of these ends in setFill or setColor, which keep a copy of the value,
 * so the getters work without an image. Showing and hiding go through ToggleIndicator, which also
 * obeys one force-close flag shared by all indicators. A fault set by ToggleStatus holds the ring
 * full until a successful status clears it.
 */
#include "items/ProgressIndicator.h"

#include <algorithm>

#include "platform/math/Vec.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {
const bool progressIndicatorRegistered = RegisterComponent<ProgressIndicator, Component>("ProgressIndicator", [](auto& t) {
    t.field("_fillImage", &ProgressIndicator::_fillImage);
    t.field("_icon", &ProgressIndicator::_icon);
    t.field("_successColor", &ProgressIndicator::_successColor);
    t.field("_failColor", &ProgressIndicator::_failColor);
    t.field("_visualParent", &ProgressIndicator::_visualParent);
});

constexpr float kShowDuration = 0.3f;
constexpr float kHideDuration = 0.2f;

bool& forceCloseFlag() {
    static bool on = false;
    return on;
}

Vec3 toHSB(Color c) {
    Vec3 v;
    Color::RGBToHSV(c, v.x, v.y, v.z);
    return v;
}
}  // namespace

bool ProgressIndicator::ForceClose() { return forceCloseFlag(); }

void ProgressIndicator::ForceClose(bool on) {
    forceCloseFlag() = on;
    ForceCloseSwitched().Invoke();
}

Event<>& ProgressIndicator::ForceCloseSwitched() {
    static Event<> ev;
    return ev;
}

// HSV copies let UpdateProgress blend through hues instead of mixing RGB channels. They are taken
// once, so a later change to either colour needs another call.
void ProgressIndicator::convertColors() {
    _successHSB = toHSB(_successColor);
    _failHSB = toHSB(_failColor);
    _converted = true;
}

void ProgressIndicator::Start() {
    convertColors();
    // A widget whose owner shows no icon (a register's checkout ring) keeps its face empty rather than
    // drawing the icon's blank square.
    if (_icon) _icon->setEnabled(!_icon->sprite.empty());
    _forceCloseConnection = ForceCloseSwitched().AddOwned(this, [this] { ToggleIndicator(!ForceClose()); });
}

void ProgressIndicator::OnDestroy() { _forceCloseConnection.Disconnect(); }

void ProgressIndicator::setFill(float fill) {
    _fill = std::clamp(fill, 0.f, 1.f);
    if (_fillImage) _fillImage->fillAmount = _fill;
}

void ProgressIndicator::setColor(Color c) {
    _fillColor = c;
    if (_fillImage) _fillImage->color = c;
}

// Force-close beats a request to show. In that case the widget shrinks to zero, but its object
// stays active because the completion passes on the caller's `on`.
void ProgressIndicator::ToggleIndicator(bool on) {
    Transform* visual = _visualParent ? _visualParent.get() : &transform();
    // A tween left running would fight the new one over the same scale.
    Tweens::Kill(visual);
    bool show = on && !ForceClose();
    _wantShown = show;
    if (show) {
        visual->setLocalScale(Vec3{});
        gameObject().SetActive(true);
        DOScale(*visual, 1.f, kShowDuration).SetEase(Ease::OutBack).SetLink(this);
        return;
    }
    // The object may be destroyed before the shrink ends, so the callback holds a Ref and tests
    // it.
    Ref<GameObject> self(&gameObject());
    DOScale(*visual, 0.f, kHideDuration).SetEase(Ease::OutCubic).SetLink(this).OnComplete([self, on] {
        if (self) self->SetActive(on);
    });
}

void ProgressIndicator::SetIcon(const std::string& sprite) {
    _iconSprite = sprite;
    if (!_icon) return;
    _icon->sprite = sprite;
    _icon->setEnabled(!sprite.empty());
}

void ProgressIndicator::ToggleReverseProgress(bool reverse) {
    _reversed = reverse;
    if (_fillImage) _fillImage->fillClockwise = !reverse;
}

void ProgressIndicator::ToggleRequirement(bool on) {
    _requirementIndicator = on;
    if (on) {
        setFill(1.f);
        setColor(Color::white());
    } else {
        setFill(0.f);
        setColor(_successColor);
    }
}

void ProgressIndicator::UpdateProgress(float progress, bool updateColor, bool flippedColors) {
    if (_fault) {
        setFill(1.f);
        return;
    }
    setFill(_reversed ? 1.f - progress : progress);
    if (!updateColor) return;
    // Progress can arrive before Start has converted the colours.
    if (!_converted) convertColors();
    // Zero gives the success colour and one the fail colour. Progress 0.25 blends a quarter of the
    // way to fail, or three quarters when flipped.
    float t = std::clamp(flippedColors ? 1.f - progress : progress, 0.f, 1.f);
    Vec3 hsb = Vec3::Lerp(_successHSB, _failHSB, t);
    setColor(Color::HSVToRGB(hsb.x, hsb.y, hsb.z));
}

void ProgressIndicator::ToggleStatus(bool success) {
    if (_requirementIndicator) return;
    setColor(success ? _successColor : _failColor);
    _fault = !success;
}
