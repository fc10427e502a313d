/*
 * Checks the flying game at three levels: the bird's fall angle and the pipe's gap as plain
 * calculations, the run's scoring and payment on a hand-built manager, and the authored scene
 * being unloaded at awkward moments. A run goes from GameStarted through Scored to the Crashed
 * routine, which either opens the rewarded offer or pays at once. The panels report through static
 * callbacks, which the tests call in place of a button press and inspect to see what the game is
 * waiting for. Those statics outlive a World, so they have to be cleared between tests.
 */
#include <gtest/gtest.h>

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/glide/GlideBird.h"
#include "minigames/glide/GlideGameManager.h"
#include "minigames/glide/Pipe.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"
#include "tests/minigames/framework/GameSceneFixture.h"

using namespace engine;

namespace {

// The nose starts at 20 degrees and drops by the factor, here 10, for each unit of falling speed:
// -1 gives 20 - 10 = 10. At -11 it reaches 20 - 110 = -90, and faster falls are held there, or the
// bird would turn over backwards.
TEST(GlideBirdTest, FallingNosesDownToStraightDownAtMost) {
    struct Case { float vy, angle; };
    for (Case c : {Case{0, 20}, Case{-1, 10}, Case{-11, -90}, Case{-500, -90}})
        EXPECT_FLOAT_EQ(GlideBird::FallAngle(c.vy, 10), c.angle) << c.vy;
}

// With n segments a side, index a shows a + 1 low rods and n - a high rods, each side topped by
// one head. For n = 5, index 0 gives 1 and 5, index 4 gives 5 and 1, and index 2 gives 3 and 3.
// The high head is counted from the other end, at n - 1 - a.
TEST(GlidePipeTest, GapIndexShowsItsRodsAndHeads) {
    World world;
    constexpr int n = 5;
    GameObject* p = world.CreateObject("Pipe");
    p->SetActive(false);
    Pipe* pipe = p->AddComponent<Pipe>();
    for (auto* list : {&pipe->lowRods, &pipe->highRods, &pipe->lowHeads, &pipe->highHeads})
        for (int i = 0; i < n; ++i) {
            GameObject* s = world.CreateObject("Segment", &p->transform());
            s->SetActive(false);
            list->emplace_back(s);
        }
    // It counts activeSelf, the segment's own flag, because the pipe above it is inactive in this
    // test.
    auto shown = [](const std::vector<Ref<GameObject>>& list) {
        int count = 0;
        for (auto& g : list) count += g->activeSelf() ? 1 : 0;
        return count;
    };
    struct Case { int a, lowRods, highRods; };
    for (Case c : {Case{0, 1, n}, Case{n - 1, n, 1}, Case{2, 3, 3}}) {
        // All segments are hidden again so that each case counts only what its own call shows.
        for (auto* list : {&pipe->lowRods, &pipe->highRods, &pipe->lowHeads, &pipe->highHeads})
            for (auto& g : *list) g->SetActive(false);
        pipe->BuildGap(c.a);
        EXPECT_EQ(shown(pipe->lowRods), c.lowRods) << c.a;
        EXPECT_EQ(shown(pipe->highRods), c.highRods) << c.a;
        EXPECT_TRUE(pipe->lowHeads[c.a]->activeSelf());
        EXPECT_TRUE(pipe->highHeads[n - 1 - c.a]->activeSelf());
        EXPECT_EQ(shown(pipe->lowHeads) + shown(pipe->highHeads), 2);
    }
    // One rod is hidden by hand as a marker: if Init built a gap for these arguments, the rod
    // could be switched on again.
    pipe->lowRods[0]->SetActive(false);
    pipe->Init(1, -1);
    EXPECT_FALSE(pipe->lowRods[0]->activeSelf()) << "only (-1, -1) builds a gap";
}

// The manager and bird are assembled without the scene, so the rules of a run can be tested by
// calling its steps directly, with no flying and no pipes to hit.
class GlideGameTest : public ::testing::Test {
protected:
    GlideGameTest() {
        // The high score is stored in the preferences. An empty store in memory makes it start
        // from nothing and keeps it from carrying over between tests.
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        game = world.CreateObject("Game")->AddComponent<GlideGameManager>();
        GameObject* b = world.CreateObject("Bird");
        // A kinematic body is not pulled down by gravity, so the bird stays put while the tests
        // run time forward.
        b->AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        bird = b->AddComponent<GlideBird>();
        game->glideBird.reset(bird);
        // The first step lets the game start and set the start panel's callback, which the next
        // line calls as the player's press. Calling it before the step would find it empty.
        world.Step(1.f / 60);
        StartPanel::StartButtonClicked();
    }
    // The callbacks lead back to this test's game, which is destroyed with the world right after
    // this body, so they must not be left for the next test to call.
    ~GlideGameTest() override {
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    void Crash() {
        // Crashed is a routine that works over several frames; a tenth of a second is enough for
        // it to reach the offer or the payment.
        game->StartRoutine(game->Crashed());
        world.Run(0.1f);
    }
    World world;
    GlideGameManager* game = nullptr;
    GlideBird* bird = nullptr;
};

// Each point is worth 20, so 7 points declined pay 140. Declining also withdraws the rewarded
// callback, so the same run cannot be revived after it was paid.
TEST_F(GlideGameTest, SevenPointsDeclinedPayOneHundredForty) {
    game->GameStarted();
    for (int i = 1; i <= 7; ++i) {
        game->Scored();
        EXPECT_EQ(GlideGameManager::HighScore(), i) << "stored as soon as the score passes it";
    }
    Crash();
    EXPECT_FALSE(game->IsPlaying);
    ASSERT_TRUE(RewardedEndPanel::NoThanksButtonClicked);
    RewardedEndPanel::NoThanksButtonClicked();
    EXPECT_EQ(MinigamesManager::MoneyEarned, 140);
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked);
    ASSERT_TRUE(StartPanel::StartButtonClicked) << "the restart waits on the start panel";
}

TEST_F(GlideGameTest, ARevivedRunThatCrashesAgainPaysItsWholeScoreWithoutAnOffer) {
    game->GameStarted();
    for (int i = 0; i < 4; ++i) game->Scored();
    Crash();
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    RewardedEndPanel::RewardedButtonClicked(true);
    EXPECT_EQ(game->_score, 4) << "the revival keeps the score";
    EXPECT_FALSE(bird->_isFirstInput);
    // The first crash pays nothing when the offer is taken, since the score lives on and would
    // otherwise be paid twice.
    EXPECT_EQ(MinigamesManager::MoneyEarned, 0);
    game->GameStarted();
    game->Scored();
    Crash();
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "one offer per run";
    // All 5 points are paid together, 4 from before the revival and 1 after it, at 20 each.
    EXPECT_EQ(MinigamesManager::MoneyEarned, 100);
    ASSERT_TRUE(StartPanel::StartButtonClicked);
    StartPanel::StartButtonClicked();
    EXPECT_EQ(game->_score, 0);
    EXPECT_FALSE(game->_isRewardedShown) << "a restarted run has its offer again";
}

// The authored sky, started from its start panel: the scene may go (a quit) at any moment of a flight.
class GlideSceneTest : public minigames_test::GameSceneTest<GlideGameManager> {
protected:
    GlideSceneTest() { Load("Glide", 0.2f); }
    // A tap is a drag that ends where it began.
    void Tap() { Drag({540, 900}, {540, 900}); }
    // The first tap starts the flight (and the hint's shrink); more keep the bird up among the pipes.
    void Fly(int taps) {
        for (int i = 0; i < taps; ++i) {
            Tap();
            world.Run(0.25f);
        }
    }
    // This hides the base method of the same name, so the base has to be named in the call or it
    // would call itself. The checks after it make sure that neither the static instance nor any
    // bird or pipe outlives the scene.
    void Unload() {
        GameSceneTest::Unload();
        EXPECT_FALSE(GlideGameManager::instance);
        EXPECT_FALSE(world.FindObjectOfType<GlideBird>());
        EXPECT_FALSE(world.FindObjectOfType<Pipe>());
    }
};

TEST_F(GlideSceneTest, TheSkyGoingMidFlightStopsThePipesAndTheBirdsTweens) {
    ASSERT_NE(game, nullptr);
    Fly(1);
    ASSERT_TRUE(game->IsPlaying);
    ASSERT_TRUE(world.FindObjectOfType<Pipe>()) << "the first pipe is out";
    Tap();  // a flap's tilt is running when the scene goes
    Unload();
    world.Run(3.f);  // past the next pipe's period
    EXPECT_FALSE(world.FindObjectOfType<Pipe>());
    // A flight cut short by the scene going is not a crash and pays nothing.
    EXPECT_EQ(MinigamesManager::MoneyEarned, 0);
}

TEST_F(GlideSceneTest, AQuitWhileTheEndOfferIsOpenMakesItsButtonsDoNothing) {
    ASSERT_NE(game, nullptr);
    Fly(1);
    // One point gives the offer winnings to work with before the crash.
    game->Scored();
    game->StartRoutine(game->Crashed());
    world.Run(0.2f);  // the flash is over and the offer is up
    ASSERT_FALSE(game->IsPlaying);
    QuitWithTheOfferOpen(1.f);  // past every timer the game had running
}

TEST_F(GlideSceneTest, TheSkyGoingDuringTheCrashFlashOpensNoOffer) {
    ASSERT_NE(game, nullptr);
    Fly(1);
    game->StartRoutine(game->Crashed());
    // No frame passes after the routine starts, so the flash cannot be over yet. A routine that
    // outlived its scene would set one of the callbacks checked below within the following second.
    Unload();
    world.Run(1.f);
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked);
    EXPECT_FALSE(StartPanel::StartButtonClicked);
}

}  // namespace
