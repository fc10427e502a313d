#pragma once
// Tuning of item flights and of a pile's lean, held by the game manager.
#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Asset.h"

class StackingConfig : public engine::Asset {
public:
    StackingConfig();

    float AnimDuration = 0.3f;
    float MaxElevation = 1.f;
    float MaxLean = 0.3f;
    float MaxSpeed = 5.f;
    engine::AnimationCurve StackLeanCurve;
    engine::AnimationCurve ElevationChange;
    engine::AnimationCurve MoveCurve;
    // The dispensers' period for the player when 0 or more; above 0 it also caps flights into the player's
    // stack and turns the pickup delay on. Set from remote configuration at game start.
    float PlayerPickupSpeedOverride = -1.f;
    float _pickupDelay = 0.f;

    float PickupDelay() const { return PlayerPickupSpeedOverride > 0.f ? _pickupDelay : 0.f; }
};
