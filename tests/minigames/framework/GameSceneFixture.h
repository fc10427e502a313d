#pragma once
// One game's authored scene in a world of its own, loaded and started from its start panel, as a visit
// opens it; the panels' shared slots are cleared after each test. Unload stands in for a quit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/input/Input.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

namespace minigames_test {

template <class Manager>
class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float dt = 1.f / 60;

    GameSceneTest() {
        engine::LayerTable::Load(engine::LayerTable::PathIn(GORVENNA_ASSETS_DIR));
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
    }
    ~GameSceneTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        engine::PlayerPrefs::SetStore(nullptr);
    }
    // Loads `scene`, presses its start panel's button and runs `settle` seconds.
    void Load(const std::string& scene, float settle) {
        _scene = scene;
        world.scenes().SetBuildList({"Boot", "Game", scene});
        world.scenes().LoadSceneNow(scene);
        world.Step(dt);
        game = world.FindObjectOfType<Manager>();
        if (game && StartPanel::StartButtonClicked) StartPanel::StartButtonClicked();
        world.Run(settle);
    }
    void Unload() {
        world.scenes().UnloadSceneAsync(_scene);
        world.Run(0.2f);
        EXPECT_FALSE(world.FindObjectOfType<Manager>());
    }
    // With the end offer open: the scene goes, then both of the offer's buttons answer late (an ad
    // result after the quit); neither may reach the gone game, pay or offer a restart.
    void QuitWithTheOfferOpen(float after) {
        ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
        ASSERT_TRUE(RewardedEndPanel::NoThanksButtonClicked);
        auto watched = RewardedEndPanel::RewardedButtonClicked;
        auto declined = RewardedEndPanel::NoThanksButtonClicked;
        Unload();
        watched(true);
        declined();
        world.Run(after);
        EXPECT_EQ(MinigamesManager::MoneyEarned, 0) << "the quit settles the winnings, not the gone game";
        EXPECT_FALSE(StartPanel::StartButtonClicked) << "no restart is offered for a gone game";
    }
    // A press at `from`, a move to `to` and a release, a frame each.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        engine::InputFeed::PointerDown(from);
        world.Step(dt);
        engine::InputFeed::PointerMove(to);
        world.Step(dt);
        engine::InputFeed::PointerUp(to);
        world.Step(dt);
    }

    engine::World world;
    Manager* game = nullptr;

private:
    std::string _scene;
};

}  // namespace minigames_test
