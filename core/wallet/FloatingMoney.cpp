/*
 * Shows a short text that rises from a world point, then destroys its own object. Both
 * StartFloating forms store the target through SetUp, fill in the text and start the Float
 * routine, which each frame evaluates the curves, projects the risen point through the camera and
 * places the text on the canvas. SetUp has to come first, since the routine reads the position,
 * camera and canvas size stored there.
 */
#include "core/wallet/FloatingMoney.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
const bool floatingMoneyRegistered = RegisterComponent<FloatingMoney, Component>("FloatingMoney", [](auto& t) {
    t.field("_moneyText", &FloatingMoney::_moneyText);
    t.field("_icon", &FloatingMoney::_icon);
    t.field("_canvasGroup", &FloatingMoney::_canvasGroup);
    t.field("_resource", &FloatingMoney::_resource);
    t.field("_animDuration", &FloatingMoney::_animDuration);
    t.field("_floatDistance", &FloatingMoney::_floatDistance);
    t.field("_scaleFactor", &FloatingMoney::_scaleFactor);
    t.field("_scaleCurve", &FloatingMoney::_scaleCurve);
    t.field("_alphaCurve", &FloatingMoney::_alphaCurve);
    t.field("_floatCurve", &FloatingMoney::_floatCurve);
    t.field("_topMargin", &FloatingMoney::_topMargin);
});
}  // namespace

void FloatingMoney::SetUp(Vec3 position, Camera* camera, Canvas* canvas) {
    if (canvas) transform().SetParent(&canvas->transform(), false);
    _camera.reset(camera);
    _canvas.reset(canvas);
    _position = position;
    _rectTransform.reset(GetComponent<RectTransform>());
    CanvasScaler* scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
    // Viewport fractions are scaled by this size to get canvas positions, so a canvas without a
    // scaler needs a stand-by size.
    _canvasReference = scaler ? scaler->referenceResolution : Vec2{1080, 1920};
}

void FloatingMoney::StartFloating(int amount, Vec3 position, Camera* camera, Canvas* canvas) {
    SetUp(position, camera, canvas);
    if (Image* icon = _icon.get()) {
        icon->gameObject().SetActive(true);
        // Without a resource, or with one that names no icon, the image keeps the sprite it
        // already has.
        if (_resource && !_resource->icon.empty()) icon->sprite = _resource->icon;
    }
    if (Text* text = _moneyText.get()) text->text = "+" + Format::FormatN(amount, 0);
    _floatingRoutine = StartRoutine(Float());
}

void FloatingMoney::StartFloating(const std::string& message, Color color, Vec3 position, Camera* camera, Canvas* canvas) {
    SetUp(position, camera, canvas);
    if (Image* icon = _icon.get()) icon->gameObject().SetActive(false);
    if (Text* text = _moneyText.get()) {
        // Only this form sets size and colour; the amount form leaves both as they are.
        text->fontSize = 40;
        text->color = color;
        text->text = message;
    }
    _floatingRoutine = StartRoutine(Float());
}

// The HUD's top bar (cash and customer counters) draws over the overlay canvas: a text rising from a
// point high on the screen stops under the bar, where it can still be read.
Vec2 FloatingMoney::BelowTopBar(Vec2 anchored) const {
    // A margin of zero or less turns the limit off.
    if (_topMargin <= 0 || !_rectTransform) return anchored;
    // Heights count from the canvas centre: with a reference height of 1920, a margin of 200 and a
    // text 100 high, the limit is 960 - 200 - 50 = 710. Lower positions pass unchanged.
    const float highest = _canvasReference.y * 0.5f - _topMargin - _rectTransform->rect().height * 0.5f;
    return {anchored.x, std::min(anchored.y, highest)};
}

Routine FloatingMoney::Float() {
    const Vec3 target = _position + Vec3::up() * _floatDistance;
    _elapsed = 0;
    while (true) {
        // A duration of zero or less counts as finished, which avoids dividing by zero; the text
        // is then placed once and destroyed in the same pass.
        const float t = _animDuration > 0 ? _elapsed / _animDuration : 1.f;
        const float scale = _scaleFactor * _scaleCurve.Evaluate(t);
        transform().setLocalScale(Vec3{scale, scale, scale});
        if (CanvasGroup* group = _canvasGroup.get()) group->alpha = _alphaCurve.Evaluate(t);
        // The clamp keeps a curve that overshoots 0..1 from carrying the text below its start or
        // past the target.
        const Vec3 point = _position + (target - _position) * Mathf::Clamp01(_floatCurve.Evaluate(t));
        if (Camera* camera = _camera.get(); camera && _rectTransform) {
            // Projected anew each frame, so the text stays over its world point while the camera
            // moves. On a 1080 x 1920 reference, viewport (0.75, 0.5) becomes (270, 0).
            const Vec3 vp = camera->WorldToViewportPoint(point);
            _rectTransform->setAnchoredPosition(BelowTopBar(
                Vec2{(vp.x - 0.5f) * _canvasReference.x, (vp.y - 0.5f) * _canvasReference.y}));
        }
        // Time advances after drawing, so the first pass shows the curves at 0.
        _elapsed += Time::deltaTime();
        if (_elapsed >= _animDuration) {
            Destroy(&gameObject());
            co_return;
        }
        co_await NextFrame();
    }
}

// A text disabled midway is destroyed, not kept for later, and its routine is stopped first.
void FloatingMoney::OnDisable() {
    if (_floatingRoutine) StopRoutine(_floatingRoutine);
    Destroy(&gameObject());
}
