#pragma once
// A gym machine swaps the delivered item for its own animated equipment while the workout zone has it
// switched on.
#include "mall/props/PropAnims.h"

namespace engine {
class Animator;
}

class GymPropAnims : public PropAnims {
public:
    engine::Ref<engine::Animator> animator;
    bool toggledOn = false;

    void StartInternal() override;
    void OnItemPlaced(Prop* prop) override;
    void OnItemConsumed(Prop* prop, int itemCount) override;
    // The workout zone hides the equipment.
    void ForceHideProp();

private:
    void ShowEquipment(bool on);
};
