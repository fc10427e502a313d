#pragma once
// Something a character can hold in its hand. It remembers who holds it and whether it disappears
// when let go.
#include "characters/player/CharacterGrabbingSystem.h"
#include "platform/runtime/Component.h"

class HoldableObject : public engine::Component {
public:
    bool HideOnRelease() const { return hideOnRelease; }
    CharacterGrabbingSystem* CarriedBy() const { return carriedBy.get(); }
    void SetCarriedBy(CharacterGrabbingSystem* by) { carriedBy.reset(by); }

    bool hideOnRelease = false;
    engine::Ref<CharacterGrabbingSystem> carriedBy;
};
