/*
 * Moves a single object in and out of the character's hand. HoldObject parents it to the hand and
 * records it in holdedObject; ReleaseObject undoes that and can pass the default object straight
 * back to HoldObject. holdedObject is the state they share: while it is set, a new hold is
 * refused.
 */
#include "characters/player/CharacterGrabbingSystem.h"

#include "characters/player/HoldableObject.h"
#include "platform/input/Input.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool recordRegistered = RegisterRecord<CharacterGrabbingSystem::DefaultObjectStruct>(
    "DefaultObjectStruct", [](auto& t) {
        t.field("GO", &CharacterGrabbingSystem::DefaultObjectStruct::GO);
        t.field("localPos", &CharacterGrabbingSystem::DefaultObjectStruct::localPos);
        t.field("localEulerRot", &CharacterGrabbingSystem::DefaultObjectStruct::localEulerRot);
    });
const bool characterGrabbingSystemRegistered = RegisterComponent<CharacterGrabbingSystem, Component>("CharacterGrabbingSystem", [](auto& t) {
    t.field("holdedObject", &CharacterGrabbingSystem::holdedObject);
    t.field("hand", &CharacterGrabbingSystem::hand);
    t.field("defaultObject", &CharacterGrabbingSystem::defaultObject);
});
}  // namespace

void CharacterGrabbingSystem::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) ReleaseObject(false);
}

void CharacterGrabbingSystem::HoldObject(GameObject* object, Vec3 localPosition, Vec3 localEulerAngles) {
    if (holdedObject || !object) return;
    object->transform().SetParent(hand.get(), true);
    // The pose is written after parenting because it is relative to the hand.
    object->transform().setLocalPosition(localPosition);
    object->transform().setLocalEulerAngles(localEulerAngles);
    holdedObject.reset(object);
    object->SetActive(true);
}

void CharacterGrabbingSystem::ReleaseObject(bool holdDefault) {
    GameObject* held = holdedObject.get();
    if (!held) return;
    held->transform().SetParent(nullptr, true);
    HoldableObject* holdable = held->GetComponent<HoldableObject>();
    // Stays visible only with a HoldableObject whose hideOnRelease is off; an object without that
    // component is deactivated.
    held->SetActive(holdable && !holdable->HideOnRelease());
    if (holdable) holdable->SetCarriedBy(nullptr);
    // Must be cleared before the default is taken, since HoldObject returns early while something
    // is held.
    holdedObject.reset();
    if (holdDefault && defaultObject.GO)
        HoldObject(defaultObject.GO.get(), defaultObject.localPos, defaultObject.localEulerRot);
}

bool CharacterGrabbingSystem::IsHolding(const GameObject* object) const {
    // The null test matters with an empty hand, where null would otherwise equal null and count as
    // held.
    return object && holdedObject.get() == object;
}
