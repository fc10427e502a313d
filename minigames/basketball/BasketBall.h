#pragma once
// One ball of the basketball arcade: it is ready again once it rolls back into the rack's
// "BallContainer" trigger, and scores when it drops through the hoop's "ScoreCollider" trigger.
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"

class BasketBall : public engine::Component {
public:
    bool IsReady = false;
    engine::Rigidbody* rb = nullptr;  // its own body, taken when it is created

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
