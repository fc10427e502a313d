#pragma once
// The wheel's entry zone: a trigger that only the player opens (a collider carrying PlayerController),
// once per entry. It stands in for the upgrade area the mall's zones use; Activate arms it again when
// the wheel closes.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class LuckWheel;

class WheelEntryZone : public engine::Component {
public:
    engine::Ref<LuckWheel> wheel;

    void Activate() { _armed = true; }
    bool armed() const { return _armed; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool _armed = true;
};
