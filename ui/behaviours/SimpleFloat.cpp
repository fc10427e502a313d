/*
 * Places the object each frame at its rest position plus an offset computed from game time, so
 * errors do not build up from frame to frame. Start captures the rest position, scale and colour,
 * and Update does nothing until it has. OverrideWithAnimCurve is read every frame, and scale and
 * colour are animated only while it is on.
 */
#include "ui/behaviours/SimpleFloat.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Shape.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool simpleFloatRegistered = RegisterComponent<SimpleFloat, Component>("SimpleFloat", [](auto& t) {
    t.field("_floatMag", &SimpleFloat::_floatMag);
    t.field("_floatFreq", &SimpleFloat::_floatFreq);
    t.field("_floatingOffset", &SimpleFloat::_floatingOffset);
    t.field("_direction", &SimpleFloat::_direction);
    t.field("_floatingCurve", &SimpleFloat::_floatingCurve);
    t.field("OverrideWithAnimCurve", &SimpleFloat::OverrideWithAnimCurve);
    t.field("_animateScale", &SimpleFloat::_animateScale);
    t.field("_minScale", &SimpleFloat::_minScale);
    t.field("_animateColor", &SimpleFloat::_animateColor);
    t.field("_glowColor", &SimpleFloat::_glowColor);
    t.field("magnitudeFactor", &SimpleFloat::magnitudeFactor);
});
}  // namespace

void SimpleFloat::Start() {
    _startPosition = transform().localPosition();
    _startScale = transform().localScale();
    // The shape is looked up only if the flag is already set here; switching _animateColor on
    // later leaves the colour untouched.
    if (_animateColor) {
        _mesh.reset(GetComponent<Shape>());
        if (Shape* s = _mesh.get()) _startColor = s->color;
    }
    _started = true;
}

// One unit of curve input lasts 4 * pi / _floatFreq seconds, two periods of the sine at the same
// frequency: at 4 that is about 3.14 s.
float SimpleFloat::CurveValue(float time) const { return _floatingCurve.Evaluate(time / kPi * _floatFreq * 0.25f); }

float SimpleFloat::Offset(float time) const {
    return OverrideWithAnimCurve ? CurveValue(time) * _floatMag : std::sin(time * _floatFreq) * _floatMag;
}

void SimpleFloat::Update() {
    if (!_started) return;
    const float time = Time::time();
    if (OverrideWithAnimCurve) {
        const float v = CurveValue(time);
        // Only y is squashed, and _minScale must not exceed 1, the upper bound of the clamp.
        if (_animateScale)
            transform().setLocalScale(Vec3{_startScale.x, _startScale.y * std::clamp(v, _minScale, 1.f), _startScale.z});
        // The blend runs against the curve: a value of 1 keeps the start colour, 0.25 goes three
        // quarters of the way to the glow.
        if (_animateColor)
            if (Shape* s = _mesh.get()) s->color = Color::Lerp(_startColor, _glowColor, std::clamp(1 - v, 0.f, 1.f));
    }
    transform().setLocalPosition(_startPosition + _direction * ((Offset(time) + _floatingOffset) * magnitudeFactor));
}
