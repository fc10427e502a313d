#pragma once
// The overtake sensor behind the bike: each car that reaches it scores, and one that passed within
// the close threshold of the bike builds the combo.
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

class ScoreCollider : public engine::Component {
public:
    engine::Ref<engine::GameObject> motorCycle;

    void OnTriggerEnter(engine::Collider& other) override;
    // The sideways gap between the bike's and the car's shapes (0 when they overlap).
    float DistanceTo(const engine::Collider& car) const;
};
