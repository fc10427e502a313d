#pragma once
// Forwards the contacts of a trigger collider to a zone. Its collider wakes up only after a delay, and a
// player-only proxy ignores everything not on the player layer.
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace engine {
class Collider;
}

class TriggerProxy : public engine::Component {
public:
    engine::Event<engine::Collider&> TriggerEnter;
    engine::Event<engine::Collider&> TriggerExit;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Collider* Col() const;
    void Activate();

    engine::Ref<engine::Collider> _collider;
    float _delay = 0.f;
    bool _playerOnly = false;

private:
    bool accepts(engine::Collider& other) const;
};
