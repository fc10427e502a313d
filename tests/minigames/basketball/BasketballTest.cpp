/*
 * Checks the basketball game in two layers: first the scoring, clock and throw rules as plain
 * functions, then the manager, balls and timer inside the loaded scene. The scene tests go through
 * the start panel's slot and fed pointer events, then read the manager's fields; where playing a
 * run through would be slow, they write the score, level or clock directly. The two end-panel
 * slots and MoneyEarned show whether a finished run is offered a continue or paid. Those slots,
 * the earnings and the preference store are static, so the fixture resets them around each scene
 * test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "minigames/basketball/BasketBall.h"
#include "minigames/basketball/BasketballGameManager.h"
#include "minigames/basketball/BasketballRules.h"
#include "minigames/basketball/BasketballTimer.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/input/Input.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

// The goals are inclusive and cumulative: 30 passes level 1, and level 2 needs 90 in all, not 90
// more. Level 3 has no goal to pass, so even 1000 is refused.
TEST(BasketballRulesTest, GoalsAreOnTheRunsTotal) {
    struct Case { int level, score; bool passes; };
    for (Case c : {Case{1, 30, true}, Case{1, 29, false}, Case{2, 89, false}, Case{2, 90, true}, Case{3, 1000, false}})
        EXPECT_EQ(BasketballRules::PassesLevel(c.level, c.score), c.passes) << c.level << " " << c.score;
}

// A rewarded continue replaces the level's own clock: level 3 normally has 20 s but gets 30, while
// its swing stays at 1.5.
TEST(BasketballRulesTest, ClocksAndASwingPerLevel) {
    struct Case { int level; bool rewarded; int clock; float swing; };
    for (Case c : {Case{1, false, 30, 0}, Case{2, false, 25, 2}, Case{3, false, 20, 1.5f}, Case{3, true, 30, 1.5f}}) {
        EXPECT_EQ(BasketballRules::LevelClock(c.level, c.rewarded, 30), c.clock) << c.level;
        EXPECT_FLOAT_EQ(BasketballRules::SwingTime(c.level), c.swing) << c.level;
    }
}

// The clock is judged as displayed, to a tenth of a second: 10.0 already earns three points and
// 10.1 still earns two.
TEST(BasketballRulesTest, ThreePointsFromTheShownTenSeconds) {
    struct Case { float clock; int points; };
    for (Case c : {Case{10.0f, 3}, Case{10.1f, 2}, Case{9.96f, 3}, Case{0, 3}, Case{30, 2}})
        EXPECT_EQ(BasketballRules::BasketPoints(c.clock), c.points) << c.clock;
    // 0.1 has no exact float form, so 200 subtractions from 30 need not land exactly on 10. A bare
    // comparison with 10 could then give two points while the display reads 10.0.
    float counted = 30;
    for (int i = 0; i < 200; ++i) counted -= 0.1f;  // the countdown's own drift
    EXPECT_EQ(BasketballRules::BasketPoints(counted), 3) << counted;
}

// The limit is a share of screen height: 287 of 1920 pixels is 14.9%, just short of the 288
// needed. The downward swipe is longer, 800 pixels, but still yields no velocity.
TEST(BasketballRulesTest, ASwipeUnderFifteenPercentThrowsNothing) {
    const BasketballRules::ThrowTuning t{300, 2, 6, 2.5f, 4, 1.5f};
    EXPECT_FALSE(BasketballRules::ThrowVelocity({540, 100}, {540, 100 + 287}, 1080, 1920, t));
    EXPECT_FALSE(BasketballRules::ThrowVelocity({540, 1000}, {540, 200}, 1080, 1920, t)) << "downward";
    // 270 of 1080 pixels sideways is 0.25 of the width, and 816 of 1920 upward is 0.425 of the
    // height, which counts as half strength. With this tuning the velocity is x 0.5, y 4 + 3 = 7
    // and z 1.5 + 1.25 = 2.75.
    const auto v = BasketballRules::ThrowVelocity({540, 100}, {810, 100 + 816}, 1080, 1920, t);
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->x, 0.25f * 2);
    EXPECT_FLOAT_EQ(v->y, 4 + 6 * 0.5f);
    EXPECT_FLOAT_EQ(v->z, 1.5f + 2.5f * 0.5f);
}

// The authored scene, started as a visit would start it.
class BasketballGameTest : public ::testing::Test {
protected:
    // The in-memory store starts without a saved high score. The manager is looked up only after
    // one step, once the scene's objects have had a frame to start.
    BasketballGameTest() {
        LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        world.scenes().SetBuildList({"Boot", "Game", "Basketball"});
        world.scenes().LoadSceneNow("Basketball");
        world.Step(dt);
        game = BasketballGameManager::instance.get();
    }
    // This body runs before the world member is destroyed, so the callbacks are dropped while the
    // objects behind them still exist.
    ~BasketballGameTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    // Needs a filled start slot, which is there after loading and again once a run has been paid
    // out.
    void Start() {
        ASSERT_TRUE(game);
        ASSERT_TRUE(StartPanel::StartButtonClicked);
        StartPanel::StartButtonClicked();
        world.Run(0.2f);
    }
    // Three frames make 0.05 s, well under the 0.3 s at which a held press is thrown anyway, so
    // here the release decides the throw.
    void Swipe(float fromY, float toY) {
        InputFeed::PointerDown({540, fromY});
        world.Step(dt);
        InputFeed::PointerMove({540, toY});
        world.Step(dt);
        InputFeed::PointerUp({540, toY});
        world.Step(dt);
    }
    // Ends the level's clock now.
    void RunOutClock() {
        // On a first run that had no swipe the clock is still waiting, and shortening its time
        // alone would never end the level.
        if (!game->timer->running()) game->timer->StartTimer();
        game->timer->CurrentTime = 0.05f;
        world.Run(0.2f);
    }
    static constexpr float dt = 1.f / 60;
    World world;
    BasketballGameManager* game = nullptr;
};

TEST_F(BasketballGameTest, TheFirstSwipeStartsTheClockAndAGoodOneScores) {
    Start();
    EXPECT_FALSE(game->timer->running()) << "the first run's clock waits for the first swipe";
    Swipe(300, 1175);
    EXPECT_TRUE(game->timer->running());
    EXPECT_FALSE(game->swipeToStart->activeSelf());
    // Two seconds let the ball reach the hoop and leave the clock near 28 s, so the basket is
    // worth two points, not three.
    world.Run(2.f);
    EXPECT_EQ(game->_score, 2) << "the authored throw tuning lands this swipe in the hoop";
}

TEST_F(BasketballGameTest, AShortSwipeKeepsTheSameBallPlaced) {
    Start();
    BasketBall* placed = game->currentBall.get();
    // 0.14 of the height is 268.8 pixels, below the 288 a throw needs.
    Swipe(300, 300 + 0.14f * 1920);
    world.Run(0.5f);
    EXPECT_EQ(game->currentBall.get(), placed);
    EXPECT_TRUE(game->_isBallReady);
    EXPECT_TRUE(placed->IsReady);
    EXPECT_TRUE(placed->rb->isKinematic());
}

TEST_F(BasketballGameTest, ALongPressIsJudgedAtTheThresholdAndStillStartsTheClock) {
    Start();
    BasketBall* placed = game->currentBall.get();
    InputFeed::PointerDown({540, 300});
    world.Step(dt);
    InputFeed::PointerMove({540, 1175});
    world.Run(0.4f);
    EXPECT_FALSE(game->_isDragging);
    EXPECT_FALSE(placed->IsReady) << "thrown at 0.3 s while still held";
    EXPECT_FALSE(placed->rb->isKinematic());
    EXPECT_NE(game->currentBall.get(), placed) << "the next ball from the rack is placed";
    EXPECT_TRUE(game->timer->running());
    // Ends the press still held in the input feed; the throw itself has already happened.
    InputFeed::PointerUp({540, 1175});
    world.Step(dt);
}

// With every ball rolling back, each frame's look at the rack says so, and a returned ball is placed.
TEST_F(BasketballGameTest, ReadyIsLoggedAtEachLookAtAnEmptyRack) {
    Start();
    // Both flags are needed: no ball may be ready, and the manager must believe none is placed, or
    // it would not look at the rack.
    for (const auto& b : game->_balls) b->IsReady = false;
    game->_isBallReady = false;
    // Capturing begins after the start, so the look that placed the first ball is not counted.
    LogCapture log;
    constexpr int kFrames = 5;
    for (int i = 0; i < kFrames; ++i) world.Step(dt);
    EXPECT_EQ(log.count("READY"), kFrames);
    EXPECT_FALSE(game->_isBallReady);
    BasketBall* back = game->_balls.back().get();
    back->IsReady = true;
    world.Step(dt);
    EXPECT_EQ(log.count("READY"), kFrames + 1);
    EXPECT_TRUE(game->_isBallReady);
    EXPECT_EQ(game->currentBall.get(), back);
    world.Run(0.2f);
    EXPECT_EQ(log.count("READY"), kFrames + 1) << "a placed ball is not looked for again";
}

TEST_F(BasketballGameTest, LevelEndsByTheTotalScore) {
    // TimerFinished is called directly and no run is started, so each case sets the whole state by
    // hand. Clearing isRewardedUIShown matters most: an earlier case that ended its run has used
    // up the single offer.
    struct Case { int level, score, nextLevel; bool ended; };
    for (Case c : {Case{1, 30, 2, false}, Case{1, 29, 1, true}, Case{2, 89, 2, true}, Case{2, 90, 3, false}, Case{3, 200, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.score);
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        game->isRewardedUIShown = false;
        game->level = c.level;
        game->_score = c.score;
        game->_isPlaying = true;
        game->TimerFinished();
        EXPECT_EQ(game->level, c.nextLevel);
        EXPECT_EQ(bool(RewardedEndPanel::RewardedButtonClicked), c.ended) << "the offer opens when the run ends";
        if (!c.ended) {
            // Outlasts the pause between levels, after which the next clock is set (25 s for level
            // 2, 20 s for level 3) and the score carries over.
            world.Run(4.5f);
            EXPECT_TRUE(game->_isPlaying);
            EXPECT_EQ(game->timer->TotalTime, BasketballRules::LevelClock(c.nextLevel, false, 30));
            EXPECT_EQ(game->_score, c.score);
        }
    }
}

TEST_F(BasketballGameTest, NoBasketCountsBetweenLevels) {
    Start();
    game->_score = 30;
    RunOutClock();
    ASSERT_EQ(game->level, 2);
    // The argument is not the number of points: the same call adds two once level 2 is running.
    game->AddScore(0);
    EXPECT_EQ(game->_score, 30);
    world.Run(4.5f);
    game->AddScore(0);
    EXPECT_EQ(game->_score, 32) << "the 25 s clock of level 2 is running";
}

TEST_F(BasketballGameTest, AContinueAtLevelThreeGivesThirtySeconds) {
    Start();
    game->level = 3;
    game->_score = 120;
    RunOutClock();
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    RewardedEndPanel::RewardedButtonClicked(true);
    world.Step(dt);
    EXPECT_EQ(game->level, 3);
    EXPECT_EQ(game->_score, 120);
    // The continue gets the full 30 s instead of level 3's usual 20, and level and score are kept.
    EXPECT_EQ(game->timer->TotalTime, 30);
    EXPECT_GT(game->timer->CurrentTime, 29.8f);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 0) << "nothing paid before the run is over";
}

TEST_F(BasketballGameTest, TheSecondEndInAVisitPaysAtOnce) {
    Start();
    EXPECT_FALSE(game->timer->running());
    game->_score = 12;
    RunOutClock();
    // The high score is already saved when the offer opens, before the player answers it.
    EXPECT_EQ(BasketballGameManager::HighScore(), 12);
    ASSERT_TRUE(RewardedEndPanel::NoThanksButtonClicked);
    RewardedEndPanel::NoThanksButtonClicked();
    // Each point pays 5: 12 points give 60 here, and the second run's 7 add 35 for the 95 below.
    EXPECT_EQ(MinigamesManager::MoneyEarned, 60);
    // RunOutClock started the first run's clock without a swipe, so the flag is set by hand;
    // otherwise the next run would wait for one too.
    game->_isFirstInputGiven = true;  // the visit's first swipe was made
    EXPECT_EQ(game->_score, 0);
    Start();
    EXPECT_TRUE(game->timer->running()) << "later runs start their clock at once";
    game->_score = 7;
    RunOutClock();
    EXPECT_FALSE(RewardedEndPanel::NoThanksButtonClicked) << "one offer per visit";
    EXPECT_EQ(MinigamesManager::MoneyEarned, 95);
    EXPECT_EQ(BasketballGameManager::HighScore(), 12);
    EXPECT_TRUE(StartPanel::StartButtonClicked);
}

TEST_F(BasketballGameTest, AFailedAdPaysLikeADecline) {
    Start();
    game->_score = 4;
    RunOutClock();
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    // A false result means the ad was not completed: the 4 points pay 20 at once and the offer is
    // withdrawn, with no continued run.
    RewardedEndPanel::RewardedButtonClicked(false);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 20);
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked);
}

TEST_F(BasketballGameTest, QuittingMidLevelLeavesNothingRunning) {
    Start();
    Swipe(300, 1175);
    game->_score = 30;
    RunOutClock();  // between levels: the level routine and the shown countdown run
    world.scenes().UnloadSceneAsync("Basketball");
    // Five seconds outlast the 4.5 s the other tests allow between levels, so a surviving routine
    // would have had time to act. The check reads the static instance, since unloading does not
    // clear the raw game pointer.
    world.Run(5.f);
    EXPECT_FALSE(BasketballGameManager::instance);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 0);
}

}  // namespace
