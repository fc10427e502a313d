#pragma once
// The game-wide events that have no owner object.
#include <cstdint>

#include "core/utils/PelkGameEvent.h"

enum class GameState : int32_t { MainMenu = 0, CoreGame = 1, EndGame = 2, AdBreak = 3 };

struct HitPointState {
    float currentHP = 0;
    float maxHP = 0;

    HitPointState() = default;
    HitPointState(float current, float max) : currentHP(current), maxHP(max) {}
};

class GameEventHandler {
public:
    // Created on first use.
    static PelkGameEvent<GameState>& GameStateChangedEvent();
    static PelkGameEvent<HitPointState>& PlayerHitpointChangedEvent();
};
