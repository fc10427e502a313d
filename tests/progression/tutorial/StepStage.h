#pragma once
// What a tutorial step's fixture gives the game manager: one floor (whose mall the fixture sets once the mall is
// up), the tutorial arrow, and, for the steps that watch the player's hands, a player carrying an inventory.
#include <memory>

#include "characters/player/PlayerController.h"
#include "core/floors/FloorConfig.h"
#include "core/gamemanager/GameManager.h"
#include "items/DynamicInventory.h"
#include "platform/runtime/World.h"

namespace tutorial_test {

inline std::shared_ptr<FloorConfig> GiveOneFloor(GameManager& gm) {
    auto floors = std::make_shared<FloorConfig>();
    floors->floors.emplace_back();
    gm._floorConfig = floors;
    return floors;
}

inline engine::GameObject* GiveTutorialArrow(engine::World& world, GameManager& gm) {
    engine::GameObject* arrow = world.CreateObject("Arrow");
    gm._tutorialArrow.reset(&arrow->transform());
    return arrow;
}

inline DynamicInventory* GivePlayerHands(engine::World& world, GameManager& gm, int capacity) {
    engine::GameObject* player = world.CreateObject("Player");
    auto* hands = player->AddComponent<DynamicInventory>();
    hands->_totalCapacity = capacity;
    player->AddComponent<PlayerController>()->_characterInventory.reset(hands);
    gm._player.reset(player);
    return hands;
}

}  // namespace tutorial_test
