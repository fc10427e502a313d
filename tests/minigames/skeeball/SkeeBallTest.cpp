/*
 * Checks the skee-ball game: first its aiming and payout arithmetic, then whole runs on the
 * authored lane. The fixture loads the scene and starts a run through the static start callback,
 * so the start panel itself stays up until a test hides it. Tests then throw the waiting ball, or
 * report a hole to the manager directly, and let the world run while balls are replaced and the
 * end sequence plays. When the balls run out, the first end of a run makes an offer; a later or
 * refused one goes on to the end show and the payout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/skeeball/SkeeBall.h"
#include "minigames/skeeball/SkeeBallAim.h"
#include "minigames/skeeball/SkeeBallManager.h"
#include "minigames/skeeball/SkeeBallPointTrigger.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(SkeeBallAimTest, PayoutIsAFifthOfThePointsUpTo500) {
    struct Case { int score, pay; };
    // The division drops the remainder: 99 / 5 pays 19 and 4 / 5 pays nothing. From 2500 points on
    // the payout stays at 500.
    for (Case c : {Case{600, 120}, Case{4, 0}, Case{99, 19}, Case{2500, 500}, Case{9000, 500}, Case{0, 0}})
        EXPECT_EQ(SkeeBallAim::Payout(c.score), c.pay) << c.score;
}

TEST(SkeeBallAimTest, AimBlendsTheSwipeWithTheBestShot) {
    const Vec3 v{2, 10, 0}, best{-1, 40, 0};
    struct Case { float aim; Vec3 impulse; };
    // Aim is the swipe's share in percent: 100 is the swipe alone, 0 the best shot alone. Sideways
    // speed is scaled by 0.3 and the swipe's upward part becomes forward push. At 50 the mean of
    // (2, 10) and (-1, 40) is (0.5, 25), which gives 0.15 sideways and 25 forward.
    for (Case c : {Case{100, {0.6f, 0, 10}}, Case{0, {-0.3f, 0, 40}}, Case{50, {0.15f, 0, 25}}}) {
        const Vec3 i = SkeeBallAim::Impulse(v, best, c.aim);
        EXPECT_FLOAT_EQ(i.x, c.impulse.x) << c.aim;
        EXPECT_FLOAT_EQ(i.y, 0) << c.aim;
        EXPECT_FLOAT_EQ(i.z, c.impulse.z) << c.aim;
    }
    EXPECT_FLOAT_EQ(SkeeBallAim::Impulse({0, 500, 0}, best, 100).z, 70) << "forward is capped";
}

TEST(SkeeBallAimTest, BestShotIsTheSmallestRoundedProductTheFirstOnATie) {
    const Vec3 v{0, 10, 0};
    // Every shot on the swipe's own line has a product of 0: the first of them wins.
    EXPECT_EQ(SkeeBallAim::BestShot({{1, 9, 0}, {0, 4, 0}, {0, 20, 0}}, v).y, 4);
    // 0.004 x 1 degree rounds to the same hundredth as an exact match: still a tie, list order.
    const Vec3 near = Vec3{0, 10, 0} + Vec3{0.00007f, 0, 0};
    // The rounded key is what makes this a tie. Without rounding, the exact match further down the
    // list below would win over this slightly turned shot.
    EXPECT_EQ(SkeeBallAim::MatchKey(near, v), 0);
    EXPECT_EQ(SkeeBallAim::BestShot({{3, 9, 0}, near, {0, 10, 0}}, v).x, near.x);
    // Neither shot lies on the swipe's line, so there is no tie and the closer one wins from
    // second place.
    EXPECT_EQ(SkeeBallAim::BestShot({{3, 9, 0}, {1, 9.5f, 0}}, v).x, 1);
    EXPECT_EQ(SkeeBallAim::BestShot({}, v).y, 10) << "no authored shots: the swipe alone";
}

TEST(SkeeBallAimTest, QuickSwipesRollFaster) {
    const SkeeBallAim::SwipeTuning t{2, 4, 0.2f};
    struct Case { float duration, speed; };
    // The swipe covers 960 of 1920 pixels, or 0.5, so the speed is 4 + factor x 2 x 0.5. A time of
    // 0.4 s gives a factor of 1.5, which fits 1 + 0.2 / 0.4. The factor stops at 2, so 0.1 s and
    // even 0 s both give 6.
    for (Case c : {Case{0.1f, 4 + 2 * 2 * 0.5f}, Case{0.4f, 4 + 1.5f * 2 * 0.5f}, Case{0, 6}})
        EXPECT_FLOAT_EQ(SkeeBallAim::SwipeVelocity({0, 960, 0}, c.duration, 1920, t).y, c.speed) << c.duration;
    EXPECT_FLOAT_EQ(SkeeBallAim::SwipeVelocity({}, 0.1f, 1920, t).magnitude(), 0) << "a tap has no direction";
}

// The authored lane, started from its start panel.
class SkeeBallGameTest : public ::testing::Test {
protected:
    SkeeBallGameTest() {
        LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        world.scenes().SetBuildList({"Boot", "Game", "Skeeball"});
        world.scenes().LoadSceneNow("Skeeball");
        // The manager needs a step to start up before its start callback can be looked for and
        // called.
        world.Step(dt);
        game = world.FindObjectOfType<SkeeBallManager>();
        if (game && StartPanel::StartButtonClicked) StartPanel::StartButtonClicked();
        world.Run(0.4f);
    }
    ~SkeeBallGameTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    // Returns the first hole worth that many points, or null if there is none; the callers use the
    // result unchecked, so they must ask for a value the lane has.
    SkeeBallPointTrigger* Hole(int points) {
        for (auto& h : game->multiplierTriggers)
            if (h && h->Point == points) return h.get();
        return nullptr;
    }
    // Rolls the waiting ball with the lane's forward impulse `z` by hand.
    SkeeBall* Throw() {
        SkeeBall* ball = game->currentBall.get();
        // Aim 100 makes the ball follow its own swipe alone, with no help from the authored shots.
        if (ball) ball->Throw(0.1f, 100);
        return ball;
    }
    // As after the last ball's throw: none left and none on the lane.
    void UseUpBalls() {
        game->SetBallLeft(0);
        // The count alone is not enough: a ball already waiting could still be thrown, so it is
        // removed too. The run after it gives the manager time to notice that the lane is empty.
        if (SkeeBall* waiting = game->currentBall.get()) Destroy(&waiting->gameObject());
        world.Run(0.7f);
    }
    static constexpr float dt = 1.f / 60;
    World world;
    SkeeBallManager* game = nullptr;
};

TEST_F(SkeeBallGameTest, AnAuthoredGoodThrowScoresOnTheLane) {
    ASSERT_TRUE(game && game->isGameRunning);
    // Held as a Ref because the ball is destroyed during the run: the Ref can then be tested for
    // being empty, where a plain pointer would dangle.
    Ref<SkeeBall> ball = game->currentBall;
    ASSERT_TRUE(ball);
    ball->endPos = {0, 900, 0};
    ball->Throw(0.1f, 0);  // the best shot alone
    EXPECT_EQ(game->ballLeft, 8);
    world.Run(3.f);
    EXPECT_GT(game->score, 0);
    EXPECT_FALSE(ball) << "a finished ball is gone";
}

// A press on the interface is the interface's: only a swipe on the lane rolls the waiting ball.
TEST_F(SkeeBallGameTest, PressesOnTheInterfaceDoNotThrow) {
    // The world steps after each pointer event, so that press, move and release each get a frame
    // of their own.
    auto press = [this](Vec2 from, Vec2 to) {
        InputFeed::PointerDown(from);
        world.Step(dt);
        InputFeed::PointerMove(to);
        world.Step(dt);
        InputFeed::PointerUp(to);
        world.Step(dt);
    };
    // The run was started through the slot: the start panel is still up over the lane.
    press({540, 300}, {540, 1200});
    EXPECT_EQ(game->ballLeft, 9) << "a swipe over the start panel threw the ball";
    for (StartPanel* panel : world.FindObjectsOfType<StartPanel>()) panel->hideClass();
    world.Run(0.5f);
    Ref<SkeeBall> ball = game->currentBall;
    ASSERT_TRUE(ball);
    press({970, 260}, {970, 260});  // the quit button
    EXPECT_FALSE(ball->ballShot) << "the quit button threw the ball";
    EXPECT_EQ(game->ballLeft, 9);
    // The same swipe as the one over the start panel; with the panel hidden, this time it must
    // reach the ball.
    press({540, 300}, {540, 1200});
    EXPECT_TRUE(ball->ballShot) << "a swipe on the lane rolls it";
    EXPECT_EQ(game->ballLeft, 8);
}

TEST_F(SkeeBallGameTest, TheExtraBallHoleOnTheLastBallKeepsTheRunGoing) {
    game->SetBallLeft(1);
    SkeeBall* ball = Throw();
    ASSERT_TRUE(ball);
    ASSERT_EQ(game->ballLeft, 0);
    SkeeBallPointTrigger* hole = Hole(20);
    // Bonuses are placed at random, so they are cleared first and the extra ball is put on the
    // hole the test will report.
    game->CloseAllBonuses();
    hole->SetExtraBall(true);
    game->BallFinished(hole);
    // The hole was reported by hand and the ball never rolled into it, so the test has to remove
    // the ball itself before the next one can be served.
    Destroy(&ball->gameObject());
    world.Run(1.f);
    EXPECT_EQ(game->ballLeft, 1);
    EXPECT_TRUE(game->isGameRunning);
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked);
    ASSERT_TRUE(game->currentBall);
    EXPECT_FALSE(game->currentBall->ballShot) << "another ball waits";
}

TEST_F(SkeeBallGameTest, ThreeMultiplierHolesScoreTimesFour) {
    SkeeBallPointTrigger* hole = Hole(50);
    // Each multiplier hole raises the multiplier by one, from 1 to 4, while the raw score grows by
    // 50. Screen and record show 150 x 4 = 600, but the payout uses the raw points: 150 / 5 = 30.
    for (int i = 0; i < 3; ++i) {
        game->CloseAllBonuses();
        hole->SetMultiplier(true);
        game->BallFinished(hole);
    }
    EXPECT_EQ(game->multiplier, 4);
    EXPECT_EQ(game->score, 150);
    EXPECT_EQ(game->ScoreText->text, "600");
    EXPECT_EQ(game->MultiplierText->text, "x4");
    EXPECT_EQ(SkeeBallManager::HighScore(), 600);
    EXPECT_EQ(game->HighScoreText->text, "最高: 600");
    UseUpBalls();
    ASSERT_TRUE(RewardedEndPanel::NoThanksButtonClicked);
    RewardedEndPanel::NoThanksButtonClicked();
    world.Run(2.5f);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 30) << "paid on the raw points";
}

TEST_F(SkeeBallGameTest, BonusesSitOnTwoDifferentHoles) {
    // The holes are drawn at random, so one draw could keep them apart by luck; thirty make a
    // clash likely to show.
    for (int i = 0; i < 30; ++i) {
        game->SetBonuses();
        int extra = 0, mult = 0;
        for (auto& h : game->multiplierTriggers) {
            extra += h->extraBallEnabled;
            mult += h->multiplierEnabled;
            EXPECT_FALSE(h->extraBallEnabled && h->multiplierEnabled);
            // The extra ball object on the hole must agree with the flag, or the player would aim
            // at a bonus that is not there.
            EXPECT_EQ(h->extraBall->activeSelf(), h->extraBallEnabled);
        }
        EXPECT_EQ(extra, 1);
        EXPECT_EQ(mult, 1);
    }
}

TEST_F(SkeeBallGameTest, ABallThatStopsOnTheLaneIsGoneAfterFourSecondsWithNothingChanged) {
    Ref<SkeeBall> ball = game->currentBall;
    ASSERT_TRUE(ball);
    ball->Throw(0.1f, 100);  // no swipe at all: rolls nowhere
    // Any speed left would let the ball roll on towards a hole, and this test needs it to stay on
    // the lane.
    if (auto* body = ball->GetComponent<Rigidbody>()) body->setVelocity({});
    std::vector<bool> bonuses;
    for (auto& h : game->multiplierTriggers) bonuses.push_back(h->extraBallEnabled);
    // The two runs close in on the limit from both sides: the ball is still there at 3.9 s and
    // gone by 4.1 s.
    world.Run(3.9f);
    EXPECT_TRUE(ball);
    world.Run(0.2f);
    EXPECT_FALSE(ball);
    EXPECT_EQ(game->score, 0);
    // A ball that reached no hole must not cause the bonuses to be drawn again.
    for (size_t i = 0; i < bonuses.size(); ++i) EXPECT_EQ(game->multiplierTriggers[i]->extraBallEnabled, bonuses[i]);
}

TEST_F(SkeeBallGameTest, TheOfferComesOncePerRun) {
    game->score = 99;
    UseUpBalls();
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked) << "the balls ran out";
    RewardedEndPanel::RewardedButtonClicked(true);
    world.Step(dt);
    // Accepting the offer gives three balls and keeps the score, so the later payout is still on
    // 99 points: 19.
    EXPECT_EQ(game->ballLeft, 3);
    EXPECT_TRUE(game->isGameRunning);
    EXPECT_EQ(game->score, 99);
    UseUpBalls();
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "no second offer in the run";
    EXPECT_EQ(MinigamesManager::MoneyEarned, 0) << "paid after the 2 s end show";
    world.Run(2.2f);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 19);
    EXPECT_TRUE(StartPanel::StartButtonClicked);
    StartPanel::StartButtonClicked();
    world.Run(0.7f);
    game->score = 10;
    UseUpBalls();
    // The offer is counted per run and not per visit, so starting again from the panel makes it
    // available once more.
    EXPECT_TRUE(RewardedEndPanel::RewardedButtonClicked) << "a new run gets its own offer";
}

TEST_F(SkeeBallGameTest, AFailedAdEndsTheRunAndQuittingDuringTheShowIsSafe) {
    UseUpBalls();
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    // An ad that fails counts as a refusal: the run ends and the end show begins.
    RewardedEndPanel::RewardedButtonClicked(false);
    world.Step(dt);
    EXPECT_FALSE(game->isGameRunning);
    world.Run(0.5f);
    world.scenes().UnloadSceneAsync("Skeeball");
    // The scene goes half a second into the 2 s show. Running on for 3 s passes the moment when
    // the show would have finished, so any step still waiting on the unloaded game would come due
    // here.
    world.Run(3.f);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 0);
    EXPECT_FALSE(world.FindObjectOfType<SkeeBallManager>());
}

}  // namespace
