#pragma once
// The bird: the first tap of a run wakes its body and starts the run; every tap while flying is a
// flap; falling noses it down, to straight down at most. It scores on a gap's sensor and crashes on
// any solid.
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

namespace engine {
class Rigidbody2D;
}

class GlideBird : public engine::Component {
public:
    float jumpForce = 5;
    engine::Ref<engine::Rigidbody2D> _rigidbody;
    bool _isFirstInput = false;
    float rotationMultiplier = 10;
    engine::Ref<engine::GameObject> tutorialCanvas;

    // The nose angle (degrees) of a bird falling at vy: 20 level, down to -90.
    static float FallAngle(float vy, float rotationMultiplier);

    void ResetBird();
    void StopRB();
    void Flap();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;

private:
    void FirstTap();
    void SetAngle(float degrees);
};
