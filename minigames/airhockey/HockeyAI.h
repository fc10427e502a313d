#pragma once
// The opponent's mallet: it follows the puck across the table at a guarding depth, and charges at the
// puck for 1.5 s after the player has scored (the starting hit).
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

class HockeyAI : public engine::Component {
public:
    float lerpDuration = 1;
    float randomMin = 0.5f;
    float randomMax = 1.f;
    float _randomZ = 0.7f;
    bool _isTrackingPuck = true;
    engine::Ref<engine::GameObject> currentPuck;
    float hitStrenght = 10;

    bool PuckTracking() const { return _isTrackingPuck; }
    void SetPuckTracking(bool on) { _isTrackingPuck = on; }
    void StartingHit();
    void RandomizeZ();

    void Update() override;

private:
    engine::Routine StartingHitRoutine();
    engine::RoutineHandle _startingHit;
};
