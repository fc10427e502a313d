#pragma once
// The end-of-run offer every arcade game makes the same way: the rewarded end panel opens with the
// game's texts and its slots call the game's two handlers through a handle, so a slot left set after
// the scene is gone does nothing. The handlers clear the slots with ClearEndOfferSlots.
#include <string>

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "platform/runtime/Object.h"

inline void ClearEndOfferSlots() {
    RewardedEndPanel::RewardedButtonClicked = nullptr;
    RewardedEndPanel::NoThanksButtonClicked = nullptr;
}

// The panel titled `title` (the machine's name unless the game shows its own); `watchedHandler` and
// `declinedHandler` are the game's two handlers.
template <class Game>
void OpenEndOffer(Game* game, const std::string& reason, const std::string& offer, const std::string& placement,
                  void (Game::*watchedHandler)(bool), void (Game::*declinedHandler)(),
                  const std::string& title = MinigamesManager::gamePrettyName) {
    RewardedEndPanel::show(title, reason, offer, placement);
    engine::Ref<Game> self(game);
    RewardedEndPanel::RewardedButtonClicked = [self, watchedHandler](bool watched) {
        if (Game* g = self.get()) (g->*watchedHandler)(watched);
    };
    RewardedEndPanel::NoThanksButtonClicked = [self, declinedHandler] {
        if (Game* g = self.get()) (g->*declinedHandler)();
    };
}

// The same with the handlers most games name RewardedButtonClickedHandler and NoThanksButtonClickedHandler.
template <class Game>
void OpenEndOffer(Game* game, const std::string& reason, const std::string& offer, const std::string& placement,
                  const std::string& title = MinigamesManager::gamePrettyName) {
    OpenEndOffer(game, reason, offer, placement, &Game::RewardedButtonClickedHandler, &Game::NoThanksButtonClickedHandler,
                 title);
}
