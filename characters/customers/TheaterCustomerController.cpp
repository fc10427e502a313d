/*
 * Shows what the customer holds once a drop zone's requirements are met. After the base class has
 * handled the event, the resource's consume type becomes an index that both picks the hand prop
 * and is passed to the prop animator. Equipping starts by hiding the whole list, so at most one
 * prop is visible.
 */
#include "characters/customers/TheaterCustomerController.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool theaterCustomerControllerRegistered =
    RegisterComponent<TheaterCustomerController, CustomerController>("TheaterCustomerController", [](auto& t) {
        t.field("propAnimController", &TheaterCustomerController::propAnimController);
        t.field("handProps", &TheaterCustomerController::handProps);
    });
}  // namespace

void TheaterCustomerController::OnDropZoneRequirementsSatisfied(DropZone* zone, const ResourceConfigPtr& kind) {
    CustomerController::OnDropZoneRequirementsSatisfied(zone, kind);
    // A null `kind` gets index 1, the same as a resource that is not a beverage.
    const int index = kind && kind->consumeType == ConsumeType::Beverage ? 0 : 1;
    EquipProp(index);
    if (Animator* props = propAnimController.get()) props->SetInteger("ConsumeType", index);
}

void TheaterCustomerController::ToggleSitting(bool sit) {
    if (Animator* animator = CharacterAnimator()) PoseAvatar(*animator, sit);
    _sitting = sit;
}

void TheaterCustomerController::EquipProp(int index) {
    UnequipAll();
    // Checked after the props are put away: with a single entry in the list, index 1 leaves the
    // hands empty.
    if (index < 0 || static_cast<size_t>(index) >= handProps.size()) return;
    if (Transform* prop = handProps[static_cast<size_t>(index)].get()) prop->gameObject().SetActive(true);
}

void TheaterCustomerController::UnequipAll() {
    for (const Ref<Transform>& prop : handProps) {
        if (!prop) continue;
        prop->SetParent(&transform(), true);
        prop->gameObject().SetActive(false);
    }
    if (Animator* props = propAnimController.get()) props->SetTrigger("Reset");
}
