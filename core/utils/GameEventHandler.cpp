/*
 * Holds each event in a function-local static, so even a subscriber running during static
 * initialisation finds it constructed.
 */
#include "core/utils/GameEventHandler.h"

PelkGameEvent<GameState>& GameEventHandler::GameStateChangedEvent() {
    static PelkGameEvent<GameState> event;
    return event;
}

PelkGameEvent<HitPointState>& GameEventHandler::PlayerHitpointChangedEvent() {
    static PelkGameEvent<HitPointState> event;
    return event;
}
