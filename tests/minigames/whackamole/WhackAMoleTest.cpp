/*
 * Tests the mole game at three levels: static rules called directly, the bulb lights alone in a
 * world, and whole runs of a controller with six moles. A run is started and ended through the
 * static callbacks of StartPanel and RewardedEndPanel, as a tap on those panels would do. The
 * random seed, money, stored preferences and callbacks are static state shared between tests, so
 * the fixture sets up what it needs before the first step and clears the callbacks and the store
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/whackamole/LightController.h"
#include "minigames/whackamole/Mole.h"
#include "minigames/whackamole/WhackAMoleController.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(WhackAMoleRulesTest, WaveSizeNeverReadsAnEmptyRange) {
    Random::InitState(7);
    // The bound is exclusive, so 2 leaves just a wave of 1; lower bounds would leave no number to
    // draw and must give 1 as well.
    for (int bound : {-1, 0, 1, 2}) EXPECT_EQ(WhackAMoleController::WaveSize(bound), 1) << bound;
    // Indexed by wave size, so slot 0 stays unused; the two asserts in the loop keep the index
    // within 1 to 3.
    bool seen[4] = {};
    for (int i = 0; i < 300; ++i) {
        const int n = WhackAMoleController::WaveSize(4);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        seen[n] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]) << "waves of 1 to 3 once the bound is 4";
}

// The blink trades the two groups' colours every period while the glow holds its own channel: neither
// undoes the other.
TEST(LightControllerTest, TheBlinkAlternatesUnderASteadyGlow) {
    World world;
    GameObject* board = world.CreateObject("Lights");
    // Inactive while the groups and the period are filled in, so the component first becomes
    // active with its setup complete.
    board->SetActive(false);
    LightController* lights = board->AddComponent<LightController>();
    Shape* first = world.CreateObject("First")->AddComponent<Shape>();
    Shape* second = world.CreateObject("Second")->AddComponent<Shape>();
    lights->firstBulbGroup = {Ref<Shape>(first)};
    lights->secondBulbGroup = {Ref<Shape>(second)};
    lights->colorSwitchTime = 1.f;
    board->SetActive(true);
    auto blueish = [](const Shape* s) { return s->color.b > s->color.g; };
    // Checks fall at 0.8, 1.8 and 2.8 s, well inside the first, second and third one-second
    // periods and away from the switches.
    world.Run(0.8f);
    EXPECT_TRUE(blueish(first));
    EXPECT_FALSE(blueish(second));
    world.Run(1.f);
    EXPECT_FALSE(blueish(first)) << "the first group turned green in the second period";
    EXPECT_TRUE(blueish(second));
    EXPECT_GT(first->emission.b, first->emission.g) << "the first group glows blue throughout";
    EXPECT_GT(second->emission.g, second->emission.b);
    world.Run(1.f);
    EXPECT_TRUE(blueish(first)) << "and back";
}

TEST(WhackAMoleRulesTest, MistakeMarks) {
    struct Case { int mistakes; const char* text; };
    // Four mistakes give no text instead of four marks: only 1 to 3 have any.
    for (Case c : {Case{0, ""}, Case{1, "X"}, Case{2, "XX"}, Case{3, "XXX"}, Case{4, ""}})
        EXPECT_EQ(WhackAMoleController::MistakeMarks(c.mistakes), c.text) << c.mistakes;
}

class WhackAMoleTest : public ::testing::Test {
protected:
    WhackAMoleTest() {
        // A fresh in-memory store keeps one test's high score out of the next.
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        MinigamesManager::MoneyEarned = 0;
        Random::InitState(11);
        game = world.CreateObject("Game")->AddComponent<WhackAMoleController>();
        for (int i = 0; i < 6; ++i) {
            Mole* m = world.CreateObject("Mole")->AddComponent<Mole>();
            // Linked both ways: the mole reports its whack to the controller, and the controller
            // holds the mole in its list.
            m->whackController.reset(game);
            game->moles.emplace_back(m);
            moles.push_back(m);
        }
        world.Step(1.f / 60);  // Start: the wave routine and the start panel slot
    }
    ~WhackAMoleTest() override {
        // These are static and would otherwise outlive the world and the game that set them.
        RewardedEndPanel::RewardedButtonClicked = nullptr;
        RewardedEndPanel::NoThanksButtonClicked = nullptr;
        StartPanel::StartButtonClicked = nullptr;
        PlayerPrefs::SetStore(nullptr);
    }
    int RaisedMoles() const {
        int n = 0;
        for (Mole* m : moles) n += m->isActivated;
        return n;
    }
    // Ends a run without playing it: the score is overwritten, not added to, and the step lets the
    // controller notice the third mistake.
    void EndRun(int whacked) {
        game->whackedMoles = whacked;
        game->mistakeCount = 3;
        world.Step(1.f / 60);
    }
    World world;
    WhackAMoleController* game = nullptr;
    std::vector<Mole*> moles;
};

TEST_F(WhackAMoleTest, TheFirstTenSecondsRaiseSingleMolesWithoutFakeouts) {
    ASSERT_TRUE(StartPanel::StartButtonClicked);
    StartPanel::StartButtonClicked();
    int most = 0;
    // Stops half a second short of the ten-second mark and looks after each frame, so even a
    // briefly raised second mole would be caught.
    for (float t = 0; t < 9.5f; t += 1.f / 60) {
        world.Step(1.f / 60);
        most = std::max(most, RaisedMoles());
        for (Mole* m : moles) ASSERT_FALSE(m->_fakeoutRoutine.running()) << "no fake-out at " << t;
    }
    // Exactly 1 also proves that a mole did come up; zero would mean the waves never started.
    EXPECT_EQ(most, 1);
    EXPECT_LT(game->_randomMoleCount, 2);
    // Brings the run to about 20.5 s, time enough for the bound to reach its top.
    world.Run(11.f);
    EXPECT_EQ(game->_randomMoleCount, 4) << "the bound climbs every 5 s up to 4";
    EXPECT_LT(game->speedMultiplier, 0.7f);
}

TEST_F(WhackAMoleTest, AContinueKeepsTheScoreAndEveryEndPaysItAll) {
    StartPanel::StartButtonClicked();
    EndRun(40);
    // A mole pays 5: 40 give 200 here, and the second end at 50 adds 250, which makes 450.
    EXPECT_EQ(MinigamesManager::MoneyEarned, 200);
    EXPECT_EQ(WhackAMoleController::HighScore(), 40);
    ASSERT_TRUE(RewardedEndPanel::RewardedButtonClicked);
    RewardedEndPanel::RewardedButtonClicked(true);
    // The continue takes back one mistake, 3 to 2, so a single further one ends the run.
    EXPECT_EQ(game->mistakeCount, 2);
    EXPECT_TRUE(game->_isGameOn);
    EndRun(50);
    EXPECT_EQ(MinigamesManager::MoneyEarned, 450) << "200, then the whole 50 again";
    EXPECT_FALSE(RewardedEndPanel::RewardedButtonClicked) << "one offer per run";
    EXPECT_TRUE(StartPanel::StartButtonClicked) << "straight back to the start panel";
}

TEST_F(WhackAMoleTest, AFailedAdStartsAFreshRunThatMayOfferAgain) {
    StartPanel::StartButtonClicked();
    EndRun(7);
    RewardedEndPanel::RewardedButtonClicked(false);
    EXPECT_TRUE(game->_isGameOn);
    // Unlike a continue, a failed ad resets both counters, and the cleared offer flag lets this
    // run offer again.
    EXPECT_EQ(game->whackedMoles, 0);
    EXPECT_EQ(game->mistakeCount, 0);
    EXPECT_FALSE(game->_isRewardedShown);
}

TEST_F(WhackAMoleTest, OnlyARaisedMoleCanBeWhacked) {
    Mole* m = moles[0];
    m->SetMoleWhacked();
    EXPECT_EQ(game->whackedMoles, 0) << "a mole that is down or rising";
    m->isActivated = true;
    m->SetMoleWhacked();
    // The second hit lands while the mole is recovering and must not score again.
    m->SetMoleWhacked();
    EXPECT_EQ(game->whackedMoles, 1);
    EXPECT_TRUE(m->isInRecovery);
    world.Run(1.5f);
    EXPECT_FALSE(m->isInRecovery);
}

TEST_F(WhackAMoleTest, AMoleDestroyedMidWhackStopsItsRoutines) {
    Mole* m = moles[1];
    m->isActivated = true;
    m->SetMoleWhacked();
    Destroy(&m->gameObject());
    // Runs for the 1.5 s in which a living mole recovers, so a routine left behind would get its
    // chance to touch the destroyed mole.
    world.Run(1.5f);
    EXPECT_EQ(game->whackedMoles, 1);
}

}  // namespace
