/*
 * Builds the path and the scale once in Awake, then in each Update advances _time and places the
 * element at the sampled point. Points edited or a screen resized after Awake do not change either
 * result.
 */
#include "minigames/framework/BezierFollower2D.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {
const bool bezierFollower2DRegistered = RegisterComponent<BezierFollower2D, Component>("BezierFollower2D", [](auto& t) {
    t.field("_pathPoints", &BezierFollower2D::_pathPoints);
    t.field("_closedPath", &BezierFollower2D::_closedPath);
    t.field("_rectTransform", &BezierFollower2D::_rectTransform);
    t.field("_canvasScaler", &BezierFollower2D::_canvasScaler);
    t.field("_frequency", &BezierFollower2D::_frequency);
});
}  // namespace

void BezierFollower2D::Awake() {
    // With fewer than two points the path stays default-built; Update makes the same test, so it
    // is not sampled.
    if (_pathPoints.size() >= 2) _path = BezierPath::FromPoints(_pathPoints, _closedPath);
    if (CanvasScaler* scaler = _canvasScaler.get()) {
        const Vec2 ref = scaler->referenceResolution;
        const float w = ref.x / static_cast<float>(Screen::width());
        const float h = ref.y / static_cast<float>(Screen::height());
        // Linear blend, where match 0 takes the width ratio and 1 the height ratio. A 1080 x 1920
        // reference on a 540 x 1280 screen gives w = 2 and h = 1.5, so a match of 0.5 yields 1.75.
        _scale = w + (h - w) * scaler->matchWidthOrHeight;
    }
    Log::Info(Format::Compose("Screen width: {0}", Screen::width()));
}

void BezierFollower2D::Update() {
    if (_pathPoints.size() < 2 || !_rectTransform) return;
    // At a frequency of 0.1, ten seconds add 1 to _time. It is not wrapped here; the Loop option
    // deals with values past the end.
    _time += Time::deltaTime() * _frequency;
    const Vec3 p = _path.GetPointAtTime(_time, EndOfPathInstruction::Loop);
    _rectTransform->setAnchoredPosition({p.x * _scale, p.y * _scale});
}
