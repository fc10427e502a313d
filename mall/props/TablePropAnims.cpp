/*
 * Gives a table its feedback through two particle systems, one for placing and one for consuming.
 * StartInternal moves both to the owning inventory, and the item handlers then only play them.
 */
#include "mall/props/TablePropAnims.h"

#include "items/InventoryVisualizer.h"
#include "items/Prop.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

namespace {
const bool tablePropAnimsRegistered = RegisterComponent<TablePropAnims, PropAnims>("TablePropAnims", [](auto& t) {
    t.field("_itemPlacedParticles", &TablePropAnims::_itemPlacedParticles);
    t.field("_itemConsumedParticles", &TablePropAnims::_itemConsumedParticles);
});
}

void TablePropAnims::StartInternal() {
    const Vec3 at = _ownerInventory->transform().position();
    // Either effect may be unset; its reference is checked before use here and in the handlers.
    if (ParticleSystem* p = _itemPlacedParticles.get()) p->transform().setPosition(at);
    if (ParticleSystem* p = _itemConsumedParticles.get()) p->transform().setPosition(at);
}

void TablePropAnims::OnItemPlaced(Prop* prop) {
    // The negative punch squeezes the prop before it springs back; the particles play even without
    // a prop.
    if (prop) DOPunchScale(prop->transform(), Vec3{-0.2f, -0.2f, -0.2f}, 0.3f, 1, 1);
    if (ParticleSystem* p = _itemPlacedParticles.get()) p->Play();
}

void TablePropAnims::OnItemConsumed(Prop*, int) {
    if (ParticleSystem* p = _itemConsumedParticles.get()) p->Play();
}
