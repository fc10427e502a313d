/*
 * Checks the moto game from its traffic rules up to a full crash and restart. The traffic
 * functions are tested on plain numbers, the manager in a world with no scene, and the crash with
 * a real road, bike, rider and car collider under physics. A crash stops play and starts the end
 * routine, which after a delay leaves either an offer or a start callback in static fields; the
 * tests call that callback to begin the next run. Because of that delay the world must run before
 * money, score or callbacks are read.
 */
#include <gtest/gtest.h>

#include "minigames/framework/BasicController.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/moto/Car.h"
#include "minigames/moto/MotoGameManager.h"
#include "minigames/moto/MotoTraffic.h"
#include "minigames/moto/MotorCycle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(MotoTrafficTest, PhasesByTheGameClock) {
    struct Case { int clock, phase; float wait, share; };
    // The last two arguments are the wait and share in force so far. Phase 1 hands them back
    // unchanged, while later phases replace them: clock 9 keeps 1 and 0.5, clock 10 turns to 0.8
    // and 0.6. A clock far past the table gives phase 0, also with the values unchanged.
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
    // In phase 2 a draw above the share redraws: 0.7 against 0.6 does, 0.5 does not. In phases 6
    // and 7 it is a draw below the share, so 0.7 against 0.71 redraws and 0.75 does not.
    for (Case c : {Case{2, 0.7f, 0.6f, true}, Case{2, 0.5f, 0.6f, false}, Case{6, 0.7f, 0.71f, true},
                   Case{6, 0.75f, 0.71f, false}, Case{7, 0.1f, 0.74f, true}})
        EXPECT_EQ(MotoTraffic::RedrawsEndLane(c.phase, c.u, c.share), c.redraw) << c.phase << " " << c.u;
}

TEST(MotoTrafficTest, ANegativeSpreadStillDrawsBetweenItsBounds) {
    const float d = MotoTraffic::SpeedSpread(0.53f, 20, 6.5f);
    ASSERT_LT(d, 0) << "the later phases give a negative spread";
    Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        // As d is negative, -d is the larger number and the range is given with its upper bound
        // first. The result must still fall between d and -d.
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
        // Switched on by hand, since AddScore ignores overtakes while no run is on.
        game->isPlaying = true;
    }
    ~MotoGameTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    // Ends the run without a collision: play stops first, as in a real crash, then the end routine
    // gets 1.6 s to reach its offer or its payout.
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
    // The combo is updated before it multiplies the point: 1 x 1 = 1, then 1 x 2 makes 3. An
    // overtake that is not close drops the combo back to 1 and still scores, making 4.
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
    // The record holds the plain score of 10, not the doubled payout of 20.
    EXPECT_EQ(MotoGameManager::HighScore(), 10);
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    RewardedEndPanel::RewardedButtonClicked(true);
    EXPECT_EQ(game->score, 10) << "the revival keeps the score";
    EXPECT_TRUE(game->isPlaying);
    game->score = 15;
    Crash();
    // The second crash pays for the whole score of 15, not just the 5 points won since the
    // revival: 20 + 2 x 15 = 50.
    EXPECT_EQ(MinigamesManager::MoneyEarned, 50) << "20, then 30";
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "one offer per visit";
    EXPECT_EQ(game->score, 0);
}

// A run that reached the last phase, then a new run from the game clock 0: phase 1 keeps the wait and
// share that run left, but its cars change lanes halfway along again.
TEST_F(MotoGameTest, PhaseOneCarsChangeLanesHalfwayInEveryRun) {
    GameObject* prefab = world.CreateObject("CarTemplate");
    prefab->SetActive(false);
    prefab->AddComponent<Car>();
    game->carPrefabs.emplace_back(prefab);
    game->baseTimeToFinish = 6.5f;
    Random::InitState(11);
    struct Case { int clock; float pointMin, pointMax, wait, share; };
    // The order of the cases matters, since each inherits the wait and share of the one before.
    // Clock 125 leaves 0.53 and 0.74, which clocks 3 and 9 keep; clock 10 sets 0.8 and 0.6, which
    // clock 0 then keeps. The lane change point is not inherited: in phase 1 it is exactly 0.5
    // each time.
    for (Case c : {Case{125, 0.7f, 0.89f, 0.53f, 0.74f}, Case{3, 0.5f, 0.5f, 0.53f, 0.74f}, Case{9, 0.5f, 0.5f, 0.53f, 0.74f},
                   Case{10, 0.5f, 0.7f, 0.8f, 0.6f}, Case{0, 0.5f, 0.5f, 0.8f, 0.6f}}) {
        SCOPED_TRACE(c.clock);
        game->_gameTimeCounter = c.clock;
        const size_t before = game->Cars().size();
        game->GenerateCar();
        ASSERT_EQ(game->Cars().size(), before + 1);
        const Car* car = game->Cars().back();
        EXPECT_GE(car->changeLanePercentage, c.pointMin);
        EXPECT_LE(car->changeLanePercentage, c.pointMax);
        // Despite its name this field holds the wait of whichever phase is current, so it is
        // compared in every case.
        EXPECT_FLOAT_EQ(game->phase1GenerationInterval, c.wait);
        EXPECT_FLOAT_EQ(game->laneChangePercentage, c.share);
    }
}

TEST_F(MotoGameTest, SteeringRightSlowsTheRoadAndLeftDoesNot) {
    GameObject* bike = world.CreateObject("Bike");
    MotorCycle* cycle = bike->AddComponent<MotorCycle>();
    BasicController* pad = world.CreateObject("Pad")->AddComponent<BasicController>();
    cycle->controller.reset(pad);
    struct Case { float moveX; bool slower; };
    for (Case c : {Case{20, true}, Case{-20, false}, Case{0, false}}) {
        // Both values are set again for each case because the step may lower the boost. The
        // minimum sits below 2 so that there is room for it to fall.
        game->speedBoost = 2;
        game->minSpeedBoost = 1;
        pad->moveX = c.moveX;  // a = moveX x 0.01 x 3
        world.Step(1.f / 60);
        EXPECT_EQ(game->speedBoost < 2, c.slower) << c.moveX;
    }
}

// A bike on a road with a car to hit: the crash throws the bike and its rider about, and every new
// run must put both back where the scene had them.
class MotoCrashTest : public MotoGameTest {
protected:
    MotoCrashTest() {
        // The base fixture has a run going; here each run has to begin through StartGame or a
        // panel callback, since that is what puts the bike and rider in place.
        game->isPlaying = false;
        GameObject* road = world.CreateObject("Road");
        // The box is 1 high, so its centre at -0.5 puts the road surface at height 0, level with
        // the bike's start.
        road->transform().setPosition({0, -0.5f, 0});
        road->AddComponent<BoxCollider>()->setSize({20, 1, 200});
        bike = world.CreateObject("Bike");
        bike->transform().setPosition(kStart);
        body = bike->AddComponent<Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        BoxCollider* frame = bike->AddComponent<BoxCollider>();
        frame->setCenter({0, 0.5f, 0});
        frame->setSize({0.4f, 1, 1.6f});
        cycle = bike->AddComponent<MotorCycle>();
        // The rider hangs from the model and the model from the bike. A crash cuts the rider
        // loose, and a new run has to restore this chain.
        model = world.CreateObject("Model", &bike->transform());
        model->transform().setLocalPosition({0, 0.55f, 0});
        rider = world.CreateObject("Rider", &model->transform());
        cycle->rider.reset(rider);
        game->moto.reset(bike);
        game->motoModel.reset(&model->transform());
        game->player.reset(rider);
        GameObject* car = world.CreateObject("Car");
        car->setTag("Car");
        car->transform().setPosition({10, 0, 60});  // off the road: the tests hit it when they mean to
        carCollider = car->AddComponent<BoxCollider>();
        carCollider->setIsTrigger(true);
        world.Step(1.f / 60);
    }
    // The base fixture clears the two offer callbacks but not this one, which these tests also
    // fill.
    ~MotoCrashTest() override { StartPanel::StartButtonClicked = nullptr; }
    // The rider is checked by parent and by local place and turn, since these stay the same
    // wherever the bike is. The body must also be kinematic, without gravity and at rest, or the
    // fall would carry on into the new run.
    void ExpectOnItsMarks(int run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FALSE(body->useGravity());
        EXPECT_LT(body->velocity().magnitude(), 1e-4f);
        EXPECT_LT((bike->transform().position() - kStart).magnitude(), 1e-3f);
        EXPECT_LT(Quat::Angle(bike->transform().rotation(), Quat::identity()), 0.1f);
        EXPECT_EQ(rider->transform().parent(), &model->transform());
        EXPECT_LT((rider->transform().localPosition() - Vec3{-0.4f, -0.135f, 0}).magnitude(), 1e-4f);
        EXPECT_LT(Quat::Angle(rider->transform().localRotation(), Quat::Euler(0, 90, 0)), 0.1f);
    }
    const Vec3 kStart{0, 0, 1};
    GameObject* bike = nullptr;
    GameObject* model = nullptr;
    GameObject* rider = nullptr;
    Rigidbody* body = nullptr;
    MotorCycle* cycle = nullptr;
    BoxCollider* carCollider = nullptr;
};

TEST_F(MotoCrashTest, EveryRunAfterACrashStartsTheBikeStillAtItsStartWithItsRiderOn) {
    game->StartGame();
    // Measured after the start, once the rider is seated, and in world space, because the crash
    // removes the parent that local heights refer to.
    const float ridingHeight = rider->transform().position().y;
    // Only the first of the eight crashes can be answered with the revival; the other seven go
    // through the start panel, so both ways back are checked, the second repeatedly.
    for (int crash = 0; crash < 8; ++crash) {
        cycle->OnTriggerEnter(*carCollider);
        world.Run(1.6f);
        ASSERT_FALSE(game->isPlaying);
        EXPECT_FALSE(body->isKinematic()) << "the crash throws the bike";
        // Shows that the bike really left its place, without which the check after the restart
        // would prove nothing.
        EXPECT_GT((bike->transform().position() - kStart).magnitude(), 0.2f) << crash;
        EXPECT_EQ(rider->transform().parent(), nullptr);
        EXPECT_LT(rider->transform().position().y, ridingHeight - 0.1f) << "the rider lands on the road";
        if (crash == 0) {
            ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
            RewardedEndPanel::RewardedButtonClicked(true);  // the revival
        } else {
            ASSERT_TRUE(StartPanel::StartButtonClicked);
            StartPanel::StartButtonClicked();
        }
        ExpectOnItsMarks(crash);
        world.Run(0.5f);  // riding on: nothing left of the fall moves it
        // Checked a second time because leftover speed or gravity would not show at the moment of
        // the reset, only after some time has passed.
        ExpectOnItsMarks(crash);
    }
}

}  // namespace
