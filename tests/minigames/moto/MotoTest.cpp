#include <gtest/gtest.h>

#include "minigames/framework/BasicController.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/moto/MotoGameManager.h"
#include "minigames/moto/MotoTraffic.h"
#include "minigames/moto/MotorCycle.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(MotoTrafficTest, PhasesByTheGameClock) {
    struct Case { int clock, phase; float wait, share; };
    for (Case c : {Case{0, 1, 1, 0.5f}, Case{9, 1, 1, 0.5f}, Case{10, 2, 0.8f, 0.6f}, Case{29, 2, 0.8f, 0.6f},
                   Case{30, 3, 0.7f, 0.65f}, Case{100, 6, 0.53f, 0.71f}, Case{120, 7, 0.53f, 0.74f}, Case{1000000, 0, 1, 0.5f}}) {
        const MotoTraffic::Phase p = MotoTraffic::PhaseFor(c.clock, 1.f, 0.5f);
        EXPECT_EQ(p.number, c.phase) << c.clock;
        EXPECT_FLOAT_EQ(p.wait, c.wait) << c.clock;
        EXPECT_FLOAT_EQ(p.share, c.share) << c.clock;
    }
    EXPECT_FLOAT_EQ(MotoTraffic::PhaseFor(5, 0.53f, 0.74f).wait, 0.53f) << "phase 1 keeps what a later phase left";
}

TEST(MotoTrafficTest, EndLaneRedrawsCompareTheOtherWayInTheLastPhases) {
    struct Case { int phase; float u, share; bool redraw; };
    for (Case c : {Case{2, 0.7f, 0.6f, true}, Case{2, 0.5f, 0.6f, false}, Case{6, 0.7f, 0.71f, true},
                   Case{6, 0.75f, 0.71f, false}, Case{7, 0.1f, 0.74f, true}})
        EXPECT_EQ(MotoTraffic::RedrawsEndLane(c.phase, c.u, c.share), c.redraw) << c.phase << " " << c.u;
}

TEST(MotoTrafficTest, ANegativeSpreadStillDrawsBetweenItsBounds) {
    const float d = MotoTraffic::SpeedSpread(0.53f, 20, 6.5f);
    ASSERT_LT(d, 0) << "the later phases give a negative spread";
    Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        const float v = Random::Range(-d, d);
        EXPECT_GE(v, d);
        EXPECT_LE(v, -d);
    }
}

class MotoGameTest : public ::testing::Test {
protected:
    MotoGameTest() {
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        GameObject* g = world.CreateObject("Moto");
        game = g->AddComponent<MotoGameManager>();
        game->isPlaying = true;
    }
    ~MotoGameTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    void Crash() {
        game->isPlaying = false;
        game->StartRoutine(game->EndGame(0, {}));
        world.Run(1.6f);
    }
    World world;
    MotoGameManager* game = nullptr;
};

TEST_F(MotoGameTest, CloseOvertakesBuildTheCombo) {
    struct Step { bool close; int score, combo; };
    for (Step s : {Step{true, 1, 1}, Step{true, 3, 2}, Step{false, 4, 1}}) {
        game->AddScore(1, s.close);
        EXPECT_EQ(game->score, s.score);
        EXPECT_EQ(game->_comboCounter, s.combo);
    }
    game->isPlaying = false;
    game->AddScore(1, true);
    EXPECT_EQ(game->score, 4) << "no score between runs";
}

TEST_F(MotoGameTest, EveryCrashPaysTheScoreTwiceEvenAfterARevival) {
    game->score = 10;
    Crash();
    EXPECT_EQ(MinigamesManager::MoneyEarned, 20);
    EXPECT_EQ(MotoGameManager::HighScore(), 10);
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    RewardedEndPanel::RewardedButtonClicked(true);
    EXPECT_EQ(game->score, 10) << "the revival keeps the score";
    EXPECT_TRUE(game->isPlaying);
    game->score = 15;
    Crash();
    EXPECT_EQ(MinigamesManager::MoneyEarned, 50) << "20, then 30";
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "one offer per visit";
    EXPECT_EQ(game->score, 0);
}

TEST_F(MotoGameTest, SteeringRightSlowsTheRoadAndLeftDoesNot) {
    GameObject* bike = world.CreateObject("Bike");
    MotorCycle* cycle = bike->AddComponent<MotorCycle>();
    BasicController* pad = world.CreateObject("Pad")->AddComponent<BasicController>();
    cycle->controller.reset(pad);
    struct Case { float moveX; bool slower; };
    for (Case c : {Case{20, true}, Case{-20, false}, Case{0, false}}) {
        game->speedBoost = 2;
        game->minSpeedBoost = 1;
        pad->moveX = c.moveX;  // a = moveX x 0.01 x 3
        world.Step(1.f / 60);
        EXPECT_EQ(game->speedBoost < 2, c.slower) << c.moveX;
    }
}

}  // namespace
