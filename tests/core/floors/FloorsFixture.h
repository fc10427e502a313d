/*
 * Builds a small world in which a real GameManager loads and switches floors written as inline
 * JSON. The constructor writes the scenes and the build list, then Start brings up the services,
 * wires an inactive manager to its configs and player, wakes it and runs the world briefly. Tests
 * then work through gm and player, and can compare the scenes that are loaded with what the floor
 * entries report. Tests that need no manager call StartServices alone.
 */
#pragma once
// A game manager over three floor scenes whose malls hold test venues, with the services' doubles.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/floors/FloorConfig.h"
#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullMixer.h"
#include "platform/runtime/SceneManager.h"
#include "progression/quests/QuestsController.h"
#include "tests/core/floors/FloorTestSupport.h"

namespace floors_test {

// The customer counts differ, 2 and 3, so a total of 5 cannot come from one shop counted twice.
// The spawn point list refers to the children by their "id", not their name.
inline const char* kFloorA = R"({"objects": [
  {"name": "MallA", "components": [{"type": "Mall", "_id": "FirstMall", "_playerSpawnPoints": ["a0", "a1"]}],
   "children": [
     {"name": "Market", "components": [{"type": "TestShop", "id": "Market", "customers": 2}]},
     {"name": "Cafe", "components": [{"type": "TestShop", "id": "Cafe", "customers": 3}]},
     {"name": "Spawn0", "id": "a0", "position": [1, 0, 1]},
     {"name": "Spawn1", "id": "a1", "position": [2, 0, 2]}]}]})";
// Differs from the first floor in shop count and spawn positions, and its first spawn point is
// turned 90 degrees about y, so a test can tell whether rotation is applied as well as position.
inline const char* kFloorB = R"({"objects": [
  {"name": "MallB", "components": [{"type": "Mall", "_id": "SecondMall", "_playerSpawnPoints": ["b0", "b1"]}],
   "children": [
     {"name": "Gym", "components": [{"type": "TestShop", "id": "Gym"}]},
     {"name": "Spa", "components": [{"type": "TestShop", "id": "Spa"}]},
     {"name": "Arcade", "components": [{"type": "TestShop", "id": "Arcade"}]},
     {"name": "Spawn0", "id": "b0", "position": [10, 0, 0], "rotation": [0, 90, 0]},
     {"name": "Spawn1", "id": "b1", "position": [20, 0, 0]}]}]})";
// The bare case: a mall with no shops and no spawn points.
inline const char* kFloorC = R"({"objects": [{"name": "MallC", "components": [{"type": "Mall", "_id": "ThirdMall"}]}]})";

class FloorsTest : public core_test::ServicesFixture {
protected:
    FloorsTest() {
        engine::Audio::SetMixer(std::make_shared<engine::NullMixer>());
        // Quest data is static and outlives a test, so it is dropped both here and in the
        // destructor.
        QuestsController::Unload();
        resources.WriteScene("FloorA", kFloorA);
        resources.WriteScene("FloorB", kFloorB);
        resources.WriteScene("FloorC", kFloorC);
        world.scenes().SetBuildList({"Boot", "Game", "FloorA", "FloorB", "FloorC"});
    }
    ~FloorsTest() override {
        QuestsController::Unload();
        engine::Audio::SetMixer(nullptr);
    }

    // Gives ids f0, f1 and f2 in scene order. Formulas and goals stay at their defaults, a goal of
    // 0, which counts as met at once.
    static std::shared_ptr<FloorConfig> ThreeFloors() {
        auto floors = std::make_shared<FloorConfig>();
        int i = 0;
        for (const char* scene : {"FloorA", "FloorB", "FloorC"}) {
            GameManager::FloorEntry e;
            e.floorId = "f" + std::to_string(i++);
            e.name = scene;
            e.sceneName = scene;
            floors->floors.push_back(e);
        }
        return floors;
    }

    // Starts the services and the manager and runs until the first floor is up; `configure` sees the
    // manager before it wakes.
    GameManager* Start(std::map<std::string, std::string> remoteValues = {},
                       const std::function<void(GameManager&)>& configure = {}) {
        StartServices(std::move(remoteValues));
        engine::GameObject* g = world.CreateObject("GameManager");
        // Keeps the manager from waking inside AddComponent, before its configs and player are
        // assigned.
        g->SetActive(false);
        gm = g->AddComponent<GameManager>();
        gm->_floorConfig = ThreeFloors();
        gm->_globalConfig = std::make_shared<GlobalConfig>();
        player = world.CreateObject("Player");
        gm->_player.reset(player);
        // Runs after the defaults are in place, so a test can replace them, and the player already
        // exists for adding components.
        if (configure) configure(*gm);
        g->SetActive(true);
        Run(0.2f);
        return gm;
    }

    int LoadedFloorScenes() {
        int n = 0;
        // rfind with position 0 is a prefix test, so "FloorA" counts while "Boot" and "Game" do
        // not.
        for (auto& s : world.scenes().loadedScenes())
            n += s->name().rfind("Floor", 0) == 0;
        return n;
    }
    int LoadedFloorEntries() const {
        int n = 0;
        for (auto& f : gm->floors()->floors) n += f.IsLoaded();
        return n;
    }

    // Null until Start has run, so LoadedFloorEntries must not be called before it.
    GameManager* gm = nullptr;
    engine::GameObject* player = nullptr;
};

}  // namespace floors_test
