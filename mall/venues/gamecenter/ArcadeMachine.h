#pragma once
// A game-center machine one customer plays at a time: where the player stands, the animation it plays
// there, and whether a customer has it.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

class ArcadeMachine : public engine::Component {
public:
    engine::Ref<engine::Transform> _npcSlot;
    std::string _animationTriggerString;
    bool _reserved = false;

    engine::Transform* NpcSlot() const { return _npcSlot ? _npcSlot.get() : &transform(); }
    const std::string& AnimationTriggerString() const { return _animationTriggerString; }
    bool Reserved() const { return _reserved; }
    void ToggleReserve(bool on) { _reserved = on; }
};
