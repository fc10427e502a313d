/*
 * Shows the machine's own equipment in place of a delivered item and hides it again on consumption
 * or on request.
 */
#include "mall/props/GymPropAnims.h"

#include "items/Prop.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool gymPropAnimsRegistered = RegisterComponent<GymPropAnims, PropAnims>("GymPropAnims", [](auto& t) {
    t.field("animator", &GymPropAnims::animator);
    t.field("toggledOn", &GymPropAnims::toggledOn);
});
}

void GymPropAnims::ShowEquipment(bool on) {
    Animator* equipment = animator.get();
    if (!equipment) return;
    equipment->setEnabled(on);
    equipment->gameObject().SetActive(on);
}

void GymPropAnims::StartInternal() {
    // The machine starts switched on with its equipment hidden, whatever value the scene gave
    // toggledOn.
    toggledOn = true;
    ShowEquipment(false);
}

void GymPropAnims::OnItemPlaced(Prop* prop) {
    if (!toggledOn) return;
    if (prop) prop->gameObject().SetActive(false);
    ShowEquipment(true);
    // The trigger follows ShowEquipment so that it reaches an animator already enabled on an
    // active object.
    if (Animator* equipment = animator.get()) equipment->SetTrigger("Reset");
}

void GymPropAnims::OnItemConsumed(Prop*, int) { ShowEquipment(false); }

void GymPropAnims::ForceHideProp() { ShowEquipment(false); }
