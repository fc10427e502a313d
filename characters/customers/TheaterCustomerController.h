#pragma once
// The concert hall's customer: it holds a beverage or another hand prop while it watches, and only
// switches its sitting pose (a hall seat needs no height change).
#include <vector>

#include "characters/customers/CustomerController.h"
#include "platform/anim/Animator.h"

class TheaterCustomerController : public CustomerController {
public:
    engine::Ref<engine::Animator> propAnimController;
    std::vector<engine::Ref<engine::Transform>> handProps;  // 0 the beverage, 1 the other prop

    void OnDropZoneRequirementsSatisfied(DropZone* zone, const ResourceConfigPtr& kind) override;
    void ToggleSitting(bool sit) override;

    // Shows the hand prop at `index` (none outside the list) after putting every prop away.
    void EquipProp(int index);
    void UnequipAll();

protected:
    bool UsesGroundPose() const override { return false; }
    void PoseAvatar(engine::Animator& avatar, bool sit) override { avatar.SetBool("Sit", sit); }
};
