#pragma once
// The start panel's slot holds the game through a handle: a slot left set after the scene is gone does
// nothing. Every game puts its start and restart actions there this way.
#include "minigames/framework/StartPanel.h"
#include "platform/runtime/Object.h"

template <class Game>
void SetStartAction(Game* game, void (Game::*action)()) {
    engine::Ref<Game> self(game);
    StartPanel::StartButtonClicked = [self, action] {
        if (Game* g = self.get()) (g->*action)();
    };
}
