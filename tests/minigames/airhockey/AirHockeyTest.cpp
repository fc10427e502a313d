#include <gtest/gtest.h>

#include <memory>

#include "minigames/airhockey/AirHockeyController.h"
#include "minigames/airhockey/HockeyAI.h"
#include "minigames/airhockey/HockeyPlayer.h"
#include "minigames/airhockey/Puck.h"
#include "minigames/airhockey/TableParts.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(PuckTest, OneLimitIsCorrectedAFrameZFirst) {
    struct Case { Vec3 in, out; };
    for (Case c : {Case{{9, 0, 9}, {9, 0, 7}}, Case{{9, 0, 7}, {7, 0, 7}}, Case{{-9, 0, -9}, {-9, 0, -7}},
                   Case{{-9, 0, 3}, {-7, 0, 3}}, Case{{6, 0, -6}, {6, 0, -6}}})
        EXPECT_EQ(Puck::ClampVelocity(c.in, 7), c.out) << c.in.x << "," << c.in.z;
}

class AirHockeyTest : public ::testing::Test {
protected:
    AirHockeyTest() {
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        GameObject* puck = world.CreateObject("Puck");
        puck->AddComponent<SphereCollider>();
        Rigidbody* rb = puck->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        puck->AddComponent<Puck>();
        puck->SetActive(false);
        GameObject* root = world.CreateObject("Game");
        game = root->AddComponent<AirHockeyController>();
        game->puckPrefab.reset(puck);
        GameObject* red = world.CreateObject("Red");
        red->AddComponent<HockeyPlayer>();
        GameObject* blue = world.CreateObject("Blue");
        ai = blue->AddComponent<HockeyAI>();
        game->redPlayer.reset(red);
        game->bluePlayer.reset(blue);
        game->hockeyAi.reset(ai);
        game->spawnLocations = {{0, 0, -1}, {0, 0, 1}, {0, 0, -3}, {0, 0, 3}};
        world.Step(1.f / 60);
    }
    ~AirHockeyTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    Vec3 PuckAt() { return game->currentPuck->transform().position(); }
    World world;
    AirHockeyController* game = nullptr;
    HockeyAI* ai = nullptr;
};

TEST_F(AirHockeyTest, ARunEndingThreeToTwoPaysFortyFive) {
    ASSERT_TRUE(StartPanel::StartButtonClicked);
    StartPanel::StartButtonClicked();
    for (TeamColor c : {TeamColor::Blue, TeamColor::Red, TeamColor::Blue, TeamColor::Red, TeamColor::Blue}) game->Goal(c);
    world.Run(61.f);
    EXPECT_EQ(game->redTeamScore, 3);
    EXPECT_EQ(game->blueTeamScore, 2);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 45);
    EXPECT_EQ(AirHockeyController::HighScore(), 3);
    EXPECT_FALSE(game->currentPuck) << "the time-out takes the puck away";
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);

    RewardedEndPanel::RewardedButtonClicked(true);
    EXPECT_FLOAT_EQ(game->_timer, 30);
    EXPECT_TRUE(game->currentPuck);
    world.Run(29.f);
    EXPECT_TRUE(game->isGameStarted) << "a continue lasts 30 s";
    world.Run(1.5f);
    EXPECT_FALSE(game->isGameStarted);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 90) << "the whole score again";
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "one offer per visit";
}

TEST_F(AirHockeyTest, AFailedAdRestartsAtNilNilWithoutASecondOffer) {
    StartPanel::StartButtonClicked();
    game->Goal(TeamColor::Blue);
    world.Run(61.f);
    RewardedEndPanel::RewardedButtonClicked(false);
    EXPECT_EQ(game->redTeamScore, 0);
    EXPECT_EQ(game->blueTeamScore, 0);
    EXPECT_TRUE(game->isGameStarted);
    world.Run(61.f);
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked);
    EXPECT_TRUE(StartPanel::StartButtonClicked);
}

TEST_F(AirHockeyTest, AfterThePlayerScoresThePuckComesAtTheSecondSpawnAndTheOpponentCharges) {
    StartPanel::StartButtonClicked();
    game->Goal(TeamColor::Blue);
    world.Step(1.f / 60);
    EXPECT_EQ(PuckAt(), (Vec3{0, 0, 1}));
    world.Run(1.1f);
    EXPECT_FALSE(ai->PuckTracking());
    world.Run(1.5f);
    EXPECT_TRUE(ai->PuckTracking());
    game->Goal(TeamColor::Red);
    world.Step(1.f / 60);
    EXPECT_EQ(PuckAt(), (Vec3{0, 0, -1}));
}

TEST_F(AirHockeyTest, AGoalReplacesThePuckOnceEvenIfItTouchesMoreThisFrame) {
    StartPanel::StartButtonClicked();
    GameObject* goalObject = world.CreateObject("GoalBlue");
    BoxCollider* mouth = goalObject->AddComponent<BoxCollider>();
    goalObject->AddComponent<Goal>()->teamColor = TeamColor::Blue;
    Puck* first = game->currentPuck->GetComponent<Puck>();
    first->OnTriggerEnter(*mouth);
    ASSERT_TRUE(first->Retired());
    GameObject* second = game->currentPuck.get();
    first->OnTriggerEnter(*mouth);  // a second contact reported in the same step
    EXPECT_EQ(game->currentPuck.get(), second);
    EXPECT_EQ(game->redTeamScore, 1);
}

}  // namespace
