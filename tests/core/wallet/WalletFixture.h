/*
 * Gives the wallet tests a running GameManager to pay into and query. The constructor writes the
 * floor scenes and the build list; Start then brings up the services, builds the configs in memory
 * and activates the manager. Tests reach the result through gm, player and config, which are null
 * until Start has run.
 */
#pragma once
// A game manager over three empty floor scenes, with the services' doubles and a manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/floors/FloorConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullMixer.h"
#include "platform/runtime/SceneManager.h"
#include "progression/quests/QuestsController.h"

namespace wallet_test {

inline const char* kEmptyFloor = R"({"objects": [{"name": "Mall", "components": [{"type": "Mall", "_id": "m"}]}]})";

class WalletTest : public core_test::ServicesFixture {
protected:
    WalletTest() {
        engine::Audio::SetMixer(std::make_shared<engine::NullMixer>());
        // Quest state is global and outlives a test, so it is dropped both before and after.
        QuestsController::Unload();
        for (const char* name : {"FloorA", "FloorB", "FloorC"}) resources.WriteScene(name, kEmptyFloor);
        world.scenes().SetBuildList({"Boot", "Game", "FloorA", "FloorB", "FloorC"});
    }
    ~WalletTest() override {
        QuestsController::Unload();
        engine::Audio::SetMixer(nullptr);
    }

    // Starts the services and the manager and runs until the manager is initialized.
    GameManager* Start(std::map<std::string, std::string> remoteValues = {}) {
        StartServices(std::move(remoteValues));
        engine::GameObject* g = world.CreateObject("GameManager");
        // Inactive while its configs and player are set, so that the manager does not start up
        // with empty fields; activation comes last.
        g->SetActive(false);
        gm = g->AddComponent<GameManager>();
        auto floors = std::make_shared<FloorConfig>();
        // The position in this list is the floor index the tests pass: 1 means FloorB.
        for (const char* scene : {"FloorA", "FloorB", "FloorC"}) {
            GameManager::FloorEntry e;
            e.floorId = scene;
            e.name = scene;
            e.sceneName = scene;
            floors->floors.push_back(e);
        }
        gm->_floorConfig = floors;
        config = std::make_shared<GlobalConfig>();
        config->_earningTrackDuration = 300;
        // Entry i is the note count at 10 to the power i: 3 notes for 10, 8 for 100.
        config->MoneyAnimThresholds = {1, 3, 8, 15};
        gm->_globalConfig = config;
        player = world.CreateObject("Player");
        gm->_player.reset(player);
        g->SetActive(true);
        Run(0.2f);
        return gm;
    }

    GameManager* gm = nullptr;
    engine::GameObject* player = nullptr;
    std::shared_ptr<GlobalConfig> config;
};

}  // namespace wallet_test
