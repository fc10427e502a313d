#pragma once
// The player's movement: each frame it accelerates along the direction the controller wrote, up to its
// maximum speed, through the physics capsule; with no direction it stops at once. A scripted walk
// (AutomatedMove) slides the player to a point at a given speed, beside the per-frame move.
#include "characters/movement/CharacterMovementSystem.h"
#include "platform/math/Vec.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Routine.h"

class PlayerMovementSystem : public CharacterMovementSystem {
public:
    // Also sets the character's animation playback speed to value / 5.
    void SetMaxSpeed(float value) override;
    void Start() override;
    void OnCharacterKilled(Character* character) override;
    void Move() override;
    // Puts the capsule at the point (it is switched off for the jump so it does not sweep there).
    void WarpTo(engine::Vec3 position) override;

    void SetDirection(engine::Vec3 direction) { _direction = direction; }
    // Stops a running scripted walk and starts one to `target`; at its end the player faces
    // `lookAtAfter` (flattened). A speed of 0 or less, or not finite, places the player at once.
    void AutomatedMove(engine::Vec3 target, engine::Vec3 lookAtAfter, float speed);
    bool AutomatedMoveRunning() const { return _automatedMoveRoutine.running(); }

    engine::CharacterController* Controller() const { return _characterController.get(); }
    float Speed() const { return _speed; }

    engine::Vec3 _direction{};

private:
    engine::Routine AutomatedMoveRoutine(engine::Vec3 target, engine::Vec3 lookAtAfter, float speed);
    void SetPlaybackSpeed(float value);
    // SetAnimator, skipped when this animator was already fed this value: the animator records every
    // change, and a standing or running player would otherwise grow that record each frame.
    void FeedAnimator(float disposition);

    engine::Ref<engine::CharacterController> _characterController;
    engine::RoutineHandle _automatedMoveRoutine;
    const void* _fedAnimator = nullptr;
    float _fedDisposition = -1;
};
