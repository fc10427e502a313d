#pragma once
// A spa bed lays the delivered item's hot stones on the customer once both are there.
#include <vector>

#include "mall/props/PropAnims.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

class SpaBedPropAnims : public PropAnims {
public:
    std::vector<engine::Ref<engine::Transform>> rockPositions;
    engine::AnimationCurve rockAnimCurve;

    void OnItemPlaced(Prop* prop) override;
    void OnCustomerArrived(engine::Component* customer) override;
    void OnItemConsumed(Prop* prop, int itemCount) override;

    Prop* CurrentProp() const { return _currentProp.get(); }
    bool Placing() const { return _stones.running(); }

private:
    engine::Ref<Prop> _currentProp;
    engine::RoutineHandle _stones;
};
