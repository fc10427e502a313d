#pragma once
// Bobs an object along a direction: a sine wave, or an authored curve that can also squash its scale
// and blend its colour toward a glow (the tutorial arrows switch the curve on to pulse).
#include "core/gamemanager/GameManagerLinks.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {
class Shape;
}

class SimpleFloat : public engine::Component, public IManagedFloatingMotion {
public:
    float _floatMag = 0;
    float _floatFreq = 0;
    float _floatingOffset = 0;
    engine::Vec3 _direction = engine::Vec3::up();
    engine::AnimationCurve _floatingCurve;
    bool OverrideWithAnimCurve = false;
    bool _animateScale = false;
    float _minScale = 0.2f;
    bool _animateColor = false;
    engine::Color _glowColor = engine::Color::white();
    float magnitudeFactor = 1;

    // The offset along the direction at a game time (before magnitudeFactor and the fixed offset).
    float Offset(float time) const;

    bool HasCurve() const override { return _floatingCurve.length() > 0; }
    void SetFollowCurve(bool on) override { OverrideWithAnimCurve = on; }
    void SetMagnitudeFactor(float factor) override { magnitudeFactor = factor; }

    void Start() override;
    void Update() override;

private:
    float CurveValue(float time) const;

    engine::Vec3 _startPosition{};
    engine::Vec3 _startScale{1, 1, 1};
    engine::Ref<engine::Shape> _mesh;
    engine::Color _startColor = engine::Color::white();
    bool _started = false;
};
