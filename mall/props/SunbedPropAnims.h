#pragma once
// A sunbed unrolls a towel: the delivered item's towel part is swapped for the bed's own towel, which
// flies onto the bed and rolls out.
#include "mall/props/PropAnims.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

namespace engine {
class Animator;
}

class SunbedPropAnims : public PropAnims {
public:
    engine::Ref<engine::GameObject> bedTowel;
    engine::Ref<engine::Transform> bedTowelRestTransform;
    engine::Ref<engine::Transform> bedTowelInitialTransform;
    engine::Ref<engine::Animator> towelAnimator;
    engine::AnimationCurve towelAnimCurve;

    void OnItemPlaced(Prop* prop) override;
    void OnCustomerArrived(engine::Component* customer) override;
    void OnItemConsumed(Prop* prop, int itemCount) override;

    Prop* CurrentProp() const { return _currentProp.get(); }

private:
    engine::Routine PlaceTowel(engine::Ref<Prop> prop, float duration);

    engine::Ref<Prop> _currentProp;
    engine::RoutineHandle _towel;
};
