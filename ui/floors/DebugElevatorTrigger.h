#pragma once
// The scene's debugging opener of the floors window. Under --debug-keys it also takes two keys:
// E opens the floors window and T the debugging floor switcher, by the same calls a player's
// button or the game manager's debug handler makes.
#include "platform/runtime/Component.h"

class DebugElevatorTrigger : public engine::Component {
public:
    static inline bool canOpen = true;

    void TriggerFloorUI();

    void Awake() override;
    void Update() override;
};
