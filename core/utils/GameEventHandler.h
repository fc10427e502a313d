#pragma once
// The game-wide events that have no owner object.
#include <cstdint>

#include "core/utils/PelkGameEvent.h"

enum class GameState : int32_t { MainMenu = 0, CoreGame = 1, EndGame = 2, AdBreak = 3 };

struct HitPointState {
    int32_t currentHP = 0;
    int32_t maxHP = 0;
};

class GameEventHandler {
public:
    // Created on first use.
    static PelkGameEvent<GameState>& GameStateChangedEvent();
    static PelkGameEvent<HitPointState>& PlayerHitpointChangedEvent();
};
