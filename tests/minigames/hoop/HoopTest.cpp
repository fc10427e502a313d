/*
 * Checks the hoop game at three levels: the throw arithmetic on plain numbers, a hand-built world
 * holding just the objects the game manager refers to, and the authored scene. The hand-built
 * tests write the score or streak straight into the manager, call Scored or EndGame, and let the
 * world run before reading the delayed effects. A run's end is answered through static button
 * callbacks, which the tests call in place of a press. Those callbacks, the preferences store and
 * the earned money outlive a single test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/hoop/Ball.h"
#include "minigames/hoop/BallerGameManager.h"
#include "minigames/hoop/HoopThrow.h"
#include "minigames/hoop/Timer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"
#include "tests/minigames/framework/GameSceneFixture.h"

using namespace engine;

namespace {

// The expected shift of the sideways speed 4 is 0.8 at power 1, 1.4 at power 2 and 2 at power 3.
// It is added when the flag is true and subtracted when it is false, so power 3 gives 6 or 2, and
// power 0 leaves 4 either way.
TEST(HoopThrowTest, WindBendsTheThrowByItsPower) {
    struct Case { int power; bool left; float vx; };
    for (Case c : {Case{0, true, 4}, Case{0, false, 4}, Case{1, true, 4.8f}, Case{1, false, 3.2f}, Case{3, true, 6},
                   Case{3, false, 2}, Case{2, false, 2.6f}})
        EXPECT_NEAR(HoopThrow::Wind({4, 9}, c.left, c.power).x, c.vx, 1e-5f) << c.power << " " << c.left;
    EXPECT_FLOAT_EQ(HoopThrow::Wind({4, 9}, true, 3).y, 9) << "the wind is sideways only";
}

TEST(HoopThrowTest, TheArcShowsOnlyItsRisingPart) {
    // An upward speed of 5 under a pull of 10 lasts 5 / 10 = 0.5 s. The dot at 0.4 s is therefore
    // still rising, and the one at 0.5 s is the first to be hidden.
    const Vec2 v{3, 5};
    EXPECT_TRUE(HoopThrow::ArcDotShown(v, -10, 0, 0.1f));
    EXPECT_TRUE(HoopThrow::ArcDotShown(v, -10, 0.4f, 0.1f));
    EXPECT_FALSE(HoopThrow::ArcDotShown(v, -10, 0.5f, 0.1f)) << "at the top of the arc";
    const Vec2 p = HoopThrow::ArcPoint({1, 2}, v, -10, 0.2f);
    // After 0.2 s the point has moved 3 x 0.2 = 0.6 sideways. Its height is 2 + 5 x 0.2, less half
    // of 10 x 0.04 for gravity, which makes 2.8.
    EXPECT_FLOAT_EQ(p.x, 1.6f);
    EXPECT_FLOAT_EQ(p.y, 2 + 1 - 0.2f);
    EXPECT_FLOAT_EQ(HoopThrow::ArcDotAlpha(0, 15), 7.f / 15);
    EXPECT_FLOAT_EQ(HoopThrow::ArcDotAlpha(14, 15), 1) << "held at 1";
}

class HoopGameTest : public ::testing::Test {
protected:
    HoopGameTest() {
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        GameObject* g = world.CreateObject("Game");
        // The object stays inactive until the timer, hoop, markers, fire and wind lists are all in
        // place, so it does not come to life with half its references empty. Keep the activation
        // below after the last of them.
        g->SetActive(false);
        game = g->AddComponent<BallerGameManager>();
        timer = g->AddComponent<Timer>();
        timer->TotalTime = 30;
        game->timer.reset(timer);
        GameObject* hoop = world.CreateObject("Hoop");
        hoop->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        game->hoop.reset(hoop);
        // Three markers, one for each clean basket of the streak that lights the fire.
        for (int i = 0; i < 3; ++i) {
            GameObject* m = world.CreateObject("Marker");
            m->SetActive(false);
            game->cleanSprites.emplace_back(m);
        }
        fire = world.CreateObject("Fire")->AddComponent<ParticleSystem>();
        fire->Stop();
        game->fireFxs.emplace_back(fire);
        for (int i = 0; i < 4; ++i)
            for (auto* list : {&game->leftWind, &game->rightWind}) {
                GameObject* w = world.CreateObject("Wind");
                w->SetActive(false);
                list->emplace_back(w);
            }
        g->SetActive(true);
        // One step lets the game start up before the flag is forced on; these tests skip the start
        // panel.
        world.Step(1.f / 60);
        game->_isGameStarted = true;
    }
    // The callbacks are static and can still lead to this test's game. They are cleared here,
    // while the world member still exists, so the next test cannot call into a destroyed one.
    ~HoopGameTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    int MarkersShown() {
        int n = 0;
        for (auto& m : game->cleanSprites) n += m->activeSelf() ? 1 : 0;
        return n;
    }
    // Adds both sides together, so it tells whether there is wind but not from where; the
    // direction is read from isWindLeft.
    int WindShown() {
        int n = 0;
        for (auto* list : {&game->leftWind, &game->rightWind})
            for (auto& w : *list) n += w->activeSelf() ? 1 : 0;
        return n;
    }
    World world;
    BallerGameManager* game = nullptr;
    Timer* timer = nullptr;
    ParticleSystem* fire = nullptr;
};

// The first three clean baskets give 3 points and 3 seconds each, and the third lights the fire. A
// clean basket while it burns gives 5 of both, so 9 becomes 14. The rim basket gives 1 point and
// no time, and puts out the markers and the fire.
TEST_F(HoopGameTest, CleanStreakThenARimBasket) {
    struct Step { bool clean; int score, addedSeconds, markers; bool fire; };
    int clock = timer->currentTime;
    for (Step s : {Step{true, 3, 3, 1, false}, Step{true, 6, 3, 2, false}, Step{true, 9, 3, 3, true},
                   Step{true, 14, 5, 3, true}, Step{false, 15, 0, 0, false}}) {
        game->Scored(s.clean);
        clock += s.addedSeconds;
        EXPECT_EQ(game->_score, s.score);
        EXPECT_EQ(timer->currentTime, clock);
        EXPECT_EQ(MarkersShown(), s.markers) << s.score;
        EXPECT_EQ(fire->isPlaying(), s.fire) << s.score;
        world.Run(1.1f);
        // The timer may count down during the 1.1 s run, so the next expected clock starts from a
        // fresh reading.
        clock = timer->currentTime;
    }
    EXPECT_EQ(game->_cleanCounter, 0);
}

TEST_F(HoopGameTest, ARisingBallIsAMissAndAFallingOneABasket) {
    GameObject* sensorObject = world.CreateObject("Sensor");
    sensorObject->setTag("Car");
    BoxCollider2D* sensor = sensorObject->AddComponent<BoxCollider2D>();
    sensor->setIsTrigger(true);
    struct Case { float vy; bool basket; };
    for (Case c : {Case{3, false}, Case{-3, true}}) {
        GameObject* b = world.CreateObject("Ball");
        b->AddComponent<Rigidbody2D>()->setVelocity({0, c.vy});
        Ball* ball = b->AddComponent<Ball>();
        // With two clean baskets already counted, a basket must bring the streak to 3 and a miss
        // must drop it to 0, so the two outcomes cannot be confused.
        game->_cleanCounter = 2;
        const int before = game->_score;
        // The handler is called directly, without waiting for a physics overlap; the sign of the
        // vertical speed is what separates the cases.
        ball->OnTriggerEnter2D(*sensor);
        EXPECT_EQ(ball->_isBasket, c.basket) << c.vy;
        EXPECT_EQ(ball->_isMissed, !c.basket) << c.vy;
        EXPECT_EQ(game->_score, before + (c.basket ? 3 : 0)) << "a miss scores nothing and ends the streak";
        EXPECT_EQ(game->_cleanCounter, c.basket ? 3 : 0);
        world.Run(1.1f);
    }
}

TEST_F(HoopGameTest, TheWindRisesFromTwentyFivePoints) {
    struct Case { int scoreBefore; bool clean; bool windy; };
    // A rim basket adds 1 and a clean one 3: 20 + 1 = 21 and 21 + 3 = 24 stay calm, while 24 + 1
    // and 22 + 3 both reach 25 and bring wind.
    for (Case c : {Case{20, false, false}, Case{21, true, false}, Case{24, false, true}, Case{22, true, true}}) {
        // Set before the restart so that it does not see the 25 of an earlier case, and again
        // after it so that the basket counts from the intended score.
        game->_score = c.scoreBefore;
        game->RestartScene();  // calm again
        game->_score = c.scoreBefore;
        game->Scored(c.clean);
        EXPECT_EQ(WindShown(), 0) << "rolled only a second after the basket";
        world.Run(1.1f);
        EXPECT_EQ(WindShown() >= 1, c.windy) << game->_score;
    }
    game->_score = 30;
    const bool left = game->isWindLeft;
    game->EndGame();
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    RewardedEndPanel::RewardedButtonClicked(true);
    EXPECT_EQ(timer->currentTime, 30);
    EXPECT_EQ(game->isWindLeft, left);
    EXPECT_GE(WindShown(), 1) << "a continue above 24 keeps the wind";
}

TEST_F(HoopGameTest, SecondEndPaysAtOnceAndALateBasketIsIgnored) {
    game->_score = 7;
    game->EndGame();
    EXPECT_EQ(BallerGameManager::HighScore(), 7);
    game->Scored(true);
    EXPECT_EQ(game->_score, 7) << "a ball landing after the whistle does not score";
    EXPECT_EQ(timer->currentTime, timer->TotalTime) << "nor feeds the clock under the offer";
    RewardedEndPanel::RewardedButtonClicked(true);
    game->_score = 9;
    game->EndGame();
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "one offer per visit";
    // The total is 9 and not 16: the first end, at 7 points, made the offer and paid nothing.
    EXPECT_EQ(MinigamesManager::MoneyEarned, 9);
    ASSERT_TRUE(StartPanel::StartButtonClicked);
    StartPanel::StartButtonClicked();
    EXPECT_EQ(game->_score, 0);
    // A run begun from the start panel has 60 seconds on the clock, although the fixture set
    // TotalTime to 30 and the continue gave that back.
    EXPECT_EQ(timer->currentTime, 60);
}

// The authored court, started from its start panel: the scene may go (a quit) at any moment of a run.
class HoopSceneTest : public minigames_test::GameSceneTest<BallerGameManager> {
protected:
    HoopSceneTest() { Load("Hoop", 0.7f); }
    // A drag up the screen and a release: the ball in hand leaves on its arc.
    Ball* ThrowBall() {
        // Taken before the drag, because the throw empties the hand.
        Ball* ball = game->_ballOnHand.get();
        Drag({540, 400}, {560, 700});
        return ball;
    }
    void Unload() {
        GameSceneTest::Unload();
        EXPECT_FALSE(BallerGameManager::instance);
        EXPECT_FALSE(world.FindObjectOfType<Ball>());
    }
};

TEST_F(HoopSceneTest, TheCourtGoingMidThrowLeavesNoBallOrTimerBehind) {
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->_isGameStarted);
    Ball* ball = ThrowBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_FALSE(game->_ballOnHand) << "the ball left the hand";
    ASSERT_EQ(ball->rigidBody->bodyType(), RigidbodyType2D::Dynamic);
    world.Run(0.3f);  // in the air, the next ball and the clean-up both waiting
    Unload();
    world.Run(6.f);  // past the next ball's and the thrown ball's timers
    // Unload has already looked for a ball once; this second look catches one created later by a
    // timer that outlived the scene.
    EXPECT_FALSE(world.FindObjectOfType<Ball>());
    EXPECT_EQ(MinigamesManager::MoneyEarned, 0);
}

TEST_F(HoopSceneTest, AQuitWhileTheEndOfferIsOpenMakesItsButtonsDoNothing) {
    ASSERT_NE(game, nullptr);
    game->_score = 12;
    // Thrown before the end so that the ball's timers are still pending when the offer opens.
    ThrowBall();
    game->EndGame();
    QuitWithTheOfferOpen(6.f);  // past every timer the game had running
}

}  // namespace
