#pragma once
// The player's bike: steered sideways by the drag input while riding. Riding straight or steering
// left speeds the whole road up toward the top boost, steering right slows it toward the bottom one;
// the bike leans with the steering. Touching a car crashes it.
#include "minigames/framework/ControllerBase.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class MotorCycle : public engine::Component {
public:
    engine::Ref<ControllerBase> controller;
    float xLimit = 2.6f;
    float horizontalSpeed = 10;
    engine::Ref<engine::Transform> targetRot;
    float lerpConstant = 0.3f;
    engine::Ref<engine::GameObject> rider;
    float crashForce = 5;
    engine::Ref<engine::ParticleSystem> crashFx;
    float maxSessionSpeed = 0;
    float sensitivity = 3;
    float speedBoost = 1;  // authored, not used

    // The steering of this frame's drag: moveX x 0.01 x sensitivity.
    float Steering() const;
    void ResetPosition() {}

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // How the rider is thrown off in a crash: ahead of the bike, down onto the road.
    static constexpr float kThrowDistance = 1.5f;
    static constexpr float kThrowHeight = 0.6f;
    static constexpr float kThrowDuration = 0.6f;
    static constexpr float kLyingHeight = 0.3f;

    void Crash(engine::Collider& car);
    void ThrowOff(engine::Transform& thrown, float side);
};
