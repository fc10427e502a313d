#pragma once
// A jacuzzi: once both the delivered item and the customer are there, the item's bottles fly onto the
// rim, the water rises and the balloons start; consuming the item drains and cleans it.
#include <vector>

#include "mall/props/PropAnims.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class JakuziPropAnims : public PropAnims {
public:
    std::vector<engine::Ref<engine::Transform>> bottlePositions;
    engine::Ref<engine::Transform> _waterTransform;
    engine::Ref<engine::Transform> _waterEmpty;
    engine::Ref<engine::Transform> _waterFull;
    engine::Ref<engine::ParticleSystem> _waterBalloons;
    engine::Ref<engine::ParticleSystem> _cleanParticles;
    engine::Ref<engine::Animator> _jakuziAnimator;
    engine::AnimationCurve _bottleAnimCurve;

    void StartInternal() override;
    void OnItemPlaced(Prop* prop) override;
    void OnCustomerArrived(engine::Component* customer) override;
    void OnItemConsumed(Prop* prop, int itemCount) override;

    Prop* CurrentProp() const { return _currentProp.get(); }

private:
    engine::Routine FillWater(float duration);
    void StopPlacement();

    engine::Ref<Prop> _currentProp;
    engine::RoutineHandle _bottles;
    engine::RoutineHandle _water;
};
