#pragma once
// A game-center customer: walks to its machine, plays for the venue's consume duration, pays through
// the venue's finish callback and walks back out.
#include <functional>

#include "characters/npc/AIControllerBase.h"
#include "platform/runtime/Routine.h"

class ArcadeMachine;
class Shop;

class ArcadeCustomerController : public AIControllerBase {
public:
    enum class CustomerState { MovingToMachine = 0, Playing = 1, Leaving = 2 };

    CustomerState State() const { return _state; }
    ArcadeMachine* TargetMachine() const { return _targetMachine.get(); }

    void AssignArcade(Shop* owner, ArcadeMachine* machine, std::function<void()> onArrive, std::function<void()> onFinish);
    void OnArrivedTarget() override;
    void OnDestroyInternal() override;

private:
    engine::Routine PlayRoutine();

    engine::Ref<ArcadeMachine> _targetMachine;
    CustomerState _state = CustomerState::MovingToMachine;
    bool _finished = false;
};
