#pragma once
// The flying bank note on a pooled money prop: it bursts out from where the money was earned, flies to
// its target (the cash counter's anchor) and goes back to the prop pool on arrival, or at once when the
// target disappears on the way.
#include "core/gamemanager/GlobalConfig.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class TrailRenderer;
class Transform;
}  // namespace engine
class Prop;

class ShopPayout : public engine::Component {
public:
    using AnimationStyle = ShopPayoutAnimationStyle;

    int _bankNoteValue = 0;
    engine::Vec3 _explosionPoint{};
    bool _readyToExplode = false;
    engine::AnimationCurve _moveCurve;
    engine::AnimationCurve _explodeCurve;
    float _explodeDuration = 0.3f;
    float _explodeRadius = 1;
    float _explodePunch = 1.3f;
    engine::Ref<engine::TrailRenderer> _trailRenderer;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Ref<Prop> _moneyProp;
    float _explodeDurationFactor = 1;
    float _explodeRadiusFactor = 1;

    // Starts a flight from `origin` to `target` carrying `noteValue`.
    void Setup(int noteValue, engine::Vec3 origin, engine::Transform* target, bool trail, float explosionDurationFactor,
               float explosionRadiusFactor);
    // A random offset: a point on the unit sphere times the radius, its height made non-negative and boosted.
    static engine::Vec3 ExplosionVector(float radius, float verticalBoost);

    void Start() override;
    void FixedUpdate() override;

    bool flying() const { return _explodeRoutine.running(); }

private:
    engine::Routine Fly();
    void Finish();

    engine::RoutineHandle _explodeRoutine;
};
