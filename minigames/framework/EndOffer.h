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

template <class Game>
void OpenEndOffer(Game* game, const std::string& reason, const std::string& offer, const std::string& placement) {
    RewardedEndPanel::show(MinigamesManager::gamePrettyName, reason, offer, placement);
    engine::Ref<Game> self(game);
    RewardedEndPanel::RewardedButtonClicked = [self](bool watched) {
        if (self) self->RewardedButtonClickedHandler(watched);
    };
    RewardedEndPanel::NoThanksButtonClicked = [self] {
        if (self) self->NoThanksButtonClickedHandler();
    };
}
