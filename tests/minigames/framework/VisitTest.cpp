/*
 * Drives whole mini-game visits through the real manager and panels and checks what each leaves
 * behind: scenes, player, analytics, ads and cash. A typical test calls StartVisits, then Enter to
 * reach the InGame state, sets MoneyEarned as the game's winnings, leaves by a panel button or
 * Stop, and waits in RunToIdle before reading the result. Winnings go from MoneyEarned, through
 * the quit panel's multiplier if an ad was watched, to the game manager's cash. The visit state,
 * the money counters and MinigamesInteractor::canOpen are static, so the fixture resets them for
 * each test. Nothing is paid or reloaded until the exit has run, which is why the checks after a
 * quit come behind RunToIdle.
 */
#include <gtest/gtest.h>

#include <limits>

#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/SuccessMultiplier.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/FreezeHold.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/minigames/framework/VisitFixture.h"

using namespace engine;
using minigames_test::VisitTest;

namespace {

TEST(SuccessMultiplierTest, ZonesCompareTheSignedAngle) {
    World world;
    SuccessMultiplier* m = world.CreateObject("Needle")->AddComponent<SuccessMultiplier>();
    struct Case { float angle, multiplier; };
    for (Case c : {Case{-60, 5}, Case{30, 3}, Case{60, 2}, Case{16, 5}, Case{16.01f, 3}, Case{95, 2}}) {
        m->_currentAngle = c.angle;
        EXPECT_EQ(m->GetMultiplication(), c.multiplier) << "at " << c.angle;
    }
}

// Both helpers compute in a wider type and then hold the result at the top of int. Half of the
// maximum times 5, or the maximum less one plus 10, would overflow a plain int and could turn a
// large win into a negative one. Fractions are dropped and not rounded: 7 x 2.9 is 20.3 and pays
// 20.
TEST(MinigameMoneyTest, WideArithmeticHeldAtTheIntRange) {
    const int top = std::numeric_limits<int>::max();
    EXPECT_EQ(MinigameMoney::Multiply(250, 3), 750);
    EXPECT_EQ(MinigameMoney::Multiply(7, 2.9), 20) << "cut toward zero";
    EXPECT_EQ(MinigameMoney::Multiply(top / 2, 5), top);
    EXPECT_EQ(MinigameMoney::Add(top - 1, 10), top);
    EXPECT_EQ(MinigameMoney::Add(5, 2LL * 3), 11);
}

TEST_F(VisitTest, AVisitSwapsTheFloorForTheGameAndBack) {
    StartVisits();
    Enter();
    EXPECT_EQ(Floors(), 0) << "the floor is unloaded while the game runs";
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Mini");
    EXPECT_TRUE(topBar->activeSelf());
    EXPECT_FALSE(fadeImage->gameObject().activeSelf());
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(analytics->Count("MiniGame_Open_Mini"), 1);
    ASSERT_NE(Panel<StartPanel>(), nullptr);
    // The 7 is what MiniGameDouble passes to StartPanel::show when its scene starts.
    EXPECT_EQ(Panel<StartPanel>()->bestScoreText->text, "7");
    EXPECT_EQ(Panel<StartPanel>()->gameObject().scene(), world.scenes().GetSceneByName("Mini"))
        << "the game's panels belong to its scene";

    Panel<StartPanel>()->OnQuitGameClicked();  // nothing won: straight out
    RunToIdle();
    EXPECT_EQ(Floors(), 1);
    EXPECT_EQ(world.scenes().GetSceneByName("Mini"), nullptr);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(topBar->activeSelf());
    EXPECT_EQ(analytics->Count("MiniGame_Close_Mini"), 1);
    EXPECT_EQ(gm->Cash(), 0) << "no winnings, no earning";
    EXPECT_EQ(MinigamesManager::TotalPaid, 0);
}

// The first "no thanks" decides the visit. The second press, the rewarded button, the top bar's
// quit and the direct Stop all arrive while it is already leaving and must change nothing: one
// close event, one interstitial, one floor loaded and 40 paid.
TEST_F(VisitTest, StopRunsOncePerVisitAndEachPanelButtonActsOnce) {
    StartVisits();
    Enter();
    MinigamesManager::MoneyEarned = 40;
    int floorsLoaded = 0;
    gm->FloorSwitched.Add([&](int, int) { ++floorsLoaded; });
    manager->OnQuitGameClicked();
    QuitMiniGamesRewardedPanel* quit = Panel<QuitMiniGamesRewardedPanel>();
    ASSERT_NE(quit, nullptr);
    quit->OnNoThanksButtonClicked();
    quit->OnNoThanksButtonClicked();
    quit->OnRewardedButtonClicked();
    manager->OnQuitGameClicked();
    MinigamesManager::Stop();
    EXPECT_TRUE(ads.rewarded.empty()) << "a closing panel refuses later presses";
    RunToIdle();
    EXPECT_EQ(analytics->Count("MiniGame_Close_Mini"), 1);
    EXPECT_EQ(ads.interstitials.size(), 1u);
    EXPECT_EQ(Floors(), 1);
    EXPECT_EQ(gm->Cash(), 40) << "paid once";
    // With the visit back at Idle there is nothing left to stop, so a late call must not pay the
    // 40 again.
    MinigamesManager::Stop();
    Run(1.f);
    EXPECT_EQ(gm->Cash(), 40);
}

// The comparison is strict: winnings of exactly 100 leave at once and are paid unmultiplied, while
// 101 brings up the panel. While the panel is open the visit stays InGame, because the exit begins
// only when the player has chosen.
TEST_F(VisitTest, TopBarQuitOpensThePanelOnlyAboveTheThreshold) {
    StartVisits({{"MinigameMultiplierUIMoneyThreshold", "100"}});
    Enter();
    MinigamesManager::MoneyEarned = 100;
    manager->OnQuitGameClicked();
    EXPECT_EQ(Panel<QuitMiniGamesRewardedPanel>(), nullptr);
    EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::Leaving);
    RunToIdle();
    EXPECT_EQ(gm->Cash(), 100);

    Enter();
    MinigamesManager::MoneyEarned = 101;
    manager->OnQuitGameClicked();
    EXPECT_NE(Panel<QuitMiniGamesRewardedPanel>(), nullptr);
    EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::InGame);
}

// The start panel's quit does not use the threshold that the top bar's quit obeys: 1 is enough to
// open the offer even with the limit set to 100.
TEST_F(VisitTest, StartPanelQuitWithAnyWinningsOpensTheQuitPanel) {
    StartVisits({{"MinigameMultiplierUIMoneyThreshold", "100"}});
    Enter();
    MinigamesManager::MoneyEarned = 1;
    Panel<StartPanel>()->OnQuitGameClicked();
    EXPECT_NE(Panel<QuitMiniGamesRewardedPanel>(), nullptr);
    EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::InGame);
}

TEST_F(VisitTest, AWatchedAdMultipliesTheWinningsByTheNeedlesZone) {
    StartVisits();
    Enter();
    MinigamesManager::MoneyEarned = 250;
    manager->OnQuitGameClicked();
    QuitMiniGamesRewardedPanel* quit = Panel<QuitMiniGamesRewardedPanel>();
    ASSERT_NE(quit, nullptr);
    quit->Update();
    // The needle is stopped before its angle is set, so that the next Update reads 30 and not an
    // angle the rotation has moved on to. That is the x3 zone, and 250 x 3 gives the 750 shown.
    quit->multiplier->StopRotation();
    quit->multiplier->_currentAngle = 30;
    quit->Update();
    EXPECT_EQ(quit->rewardedEarnedMoneyText->text, "750");
    quit->OnRewardedButtonClicked();
    // The press only asks for the ad. The double keeps the callback until Answer, and the
    // multiplied payment depends on the true passed there.
    ASSERT_EQ(ads.rewarded, std::vector<std::string>{"basketball_arcade_retry"});
    ads.Answer(true);
    RunToIdle();
    EXPECT_EQ(gm->Cash(), 750);
    EXPECT_EQ(MinigamesManager::TotalPaid, 750);
}

// The game runs on under the quit panel: what it pays meanwhile (a time-out, a crash) is kept beside the
// multiplied winnings, and the offer shown, the summary's with it, is what a claim pays at that moment.
TEST_F(VisitTest, TheOfferShownIsWhatAClaimPaysWinningsThatComeMeanwhileIncluded) {
    StartVisits();
    Enter();
    EXPECT_EQ(world.SummaryValue("minigames.quitOffer"), "") << "no quit panel";
    QuitMiniGamesRewardedPanel* quit = QuitWith(100, 30);  // x3
    ASSERT_NE(quit, nullptr);
    Step();
    EXPECT_EQ(quit->rewardedEarnedMoneyText->text, "300");
    // Only the 100 held when the panel opened is multiplied. Money added later is put on top as it
    // is; multiplying the new total would give 3 x 145 = 435.
    MinigamesManager::MoneyEarned += 45;
    Step();
    EXPECT_EQ(quit->rewardedEarnedMoneyText->text, "345") << "3 x 100 and the 45 that came meanwhile";
    EXPECT_EQ(world.SummaryValue("minigames.quitOffer"), "345");
    // Changing the zones under a stopped needle shows that the offer is worked out afresh on each
    // step: 30 degrees is now worth 2.5, so 250 + 45 = 295. The claim must pay that same figure
    // and not the 345 shown before.
    quit->multiplier->multiplications = {5, 2.5f, 2};  // an authored zone that is not a whole number
    Step();
    EXPECT_EQ(world.SummaryValue("minigames.quitOffer"), "295");
    quit->OnRewardedButtonClicked();
    ads.Answer(true);
    RunToIdle();
    EXPECT_EQ(gm->Cash(), 295) << "2.5 x 100 and the 45";
    EXPECT_EQ(world.SummaryValue("minigames.quitOffer"), "");
}

// The zone tile the needle points through, and so the label a player reads, is the multiplier paid.
TEST_F(VisitTest, TheLabelUnderTheNeedleIsTheMultiplierPaidAtEveryAngle) {
    StartVisits();
    Enter();
    MinigamesManager::MoneyEarned = 10;
    manager->OnQuitGameClicked();
    QuitMiniGamesRewardedPanel* quit = Panel<QuitMiniGamesRewardedPanel>();
    ASSERT_NE(quit, nullptr);
    SuccessMultiplier* needle = quit->multiplier.get();
    needle->StopRotation();
    // The zone tiles are found by name: rfind with position 0 matches only names that begin with
    // "Tile".
    std::vector<RectTransform*> tiles;
    for (RectTransform* r : quit->gameObject().GetComponentsInChildren<RectTransform>())
        if (r->gameObject().name().rfind("Tile", 0) == 0) tiles.push_back(r);
    // The template has to supply a good number of tiles, or the geometry below would be checking
    // too little of the dial.
    ASSERT_GT(tiles.size(), 10u);
    // The angles cover both ends of the swing and the points near the limits, such as 15 and 17 on
    // either side of the change from x5 to x3 at 16.
    for (float angle : {-90.f, -89.f, -60.f, -30.f, 0.f, 15.f, 17.f, 30.f, 51.f, 53.f, 60.f, 89.f, 90.f}) {
        needle->SetAngle(angle);
        // A point on the needle, at the tiles' radius.
        const Vec3 onNeedle = needle->handle->TransformPoint(Vec3{0, 170, 0});
        // A point near a seam can lie on two tiles at once. All of them are collected, since the
        // player could read either label.
        std::vector<std::string> under;
        for (RectTransform* t : tiles) {
            // Going into the tile's own space takes out its rotation and scale, so a plain
            // comparison with half its size tells whether the point is on it. This measures from
            // the pivot and so relies on the pivot being at the tile's centre.
            const Vec3 local = t->transform().InverseTransformPoint(onNeedle);
            const Vec2 half = t->rect().size() * 0.5f;
            // The extra half unit across the width keeps a point that falls exactly between two
            // neighbouring tiles from being missed by both.
            if (std::abs(local.x) <= half.x + 0.5f && std::abs(local.y) <= half.y) {
                Text* label = nullptr;
                // The label is a Text somewhere below the tile's parent; if there are several, the
                // last one found is used.
                for (Text* text : t->transform().parent()->gameObject().GetComponentsInChildren<Text>())
                    label = text;
                under.push_back(label ? label->text : "");
            }
        }
        // Without this check an angle with no tile under it would pass, because the loop over the
        // labels would have nothing to compare.
        ASSERT_FALSE(under.empty()) << "no zone under the needle at " << angle;
        const std::string paid = "x" + std::to_string(static_cast<int>(needle->GetMultiplication()));
        for (const std::string& label : under) EXPECT_EQ(label, paid) << "at " << angle << " degrees";
    }
}

// Both visits ask for an interstitial at the exit; only its forced flag differs. The first ends
// without a press of the start button, so it stays unforced even with the remote setting on. The
// second is forced because the game was really started.
TEST_F(VisitTest, TheExitInterstitialIsForcedOnlyAfterAStartPress) {
    StartVisits({{"ForceMiniGameExitInt", "true"}});
    Enter();
    MinigamesManager::Stop();
    RunToIdle();
    ASSERT_EQ(ads.interstitials.size(), 1u);
    EXPECT_EQ(ads.interstitials[0], (std::pair<std::string, bool>{"MinigameEnd", false}));

    Enter();
    Panel<StartPanel>()->OnStartGameClicked();
    EXPECT_EQ(analytics->Count("MiniGame_Played_Mini"), 1);
    MinigamesManager::Stop();
    RunToIdle();
    ASSERT_EQ(ads.interstitials.size(), 2u);
    EXPECT_TRUE(ads.interstitials[1].second);
}

// The two names fail for different reasons: "Nowhere" is not in the build list, while "Empty" is
// in it but holds no registered game manager. Either way Play returns false.
TEST_F(VisitTest, ScenesThatAreNoMiniGameAreRefusedWithAnError) {
    StartVisits();
    for (const char* name : {"Nowhere", "Empty"}) {
        log.clear();
        EXPECT_FALSE(MinigamesManager::Play(name, "x", {}));
        EXPECT_FALSE(LinesStartingWith(std::string("[MINIGAMES] Cannot open '") + name + "'").empty()) << name;
    }
    // Some frames pass so that a load or unload begun in spite of the refusal would show up in the
    // floor count.
    Run(0.5f);
    EXPECT_EQ(Floors(), 1);
    EXPECT_EQ(analytics->Count("MiniGame_Open_Empty"), 0);
}

// The trigger callbacks are called by hand, so the test decides exactly when the player stays in
// or leaves the machine. Opening clears canOpen, even if the visit is refused, and stepping out
// sets it again. Otherwise a player standing still would retry on every physics step.
TEST_F(VisitTest, AMachineOpensOnceUntilThePlayerStepsOutAndNotUnderAHeldTouch) {
    StartVisits();
    GameObject* machine = world.CreateObject("Machine", nullptr, gm->gameObject().scene());
    machine->AddComponent<BoxCollider>()->setIsTrigger(true);
    MinigamesInteractor* m = machine->AddComponent<MinigamesInteractor>();
    m->gameName = "Nowhere";  // refused: the machine must wait for the player to step out
    Collider* body = player->AddComponent<BoxCollider>();
    m->OnTriggerStay(*body);
    EXPECT_FALSE(MinigamesInteractor::canOpen);
    m->gameName = "Mini";
    m->OnTriggerStay(*body);
    EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::Idle) << "not before stepping out";
    m->OnTriggerExit(*body);

    InputFeed::PointerDown({500, 500});
    Step();
    m->OnTriggerStay(*body);
    EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::Idle) << "a held touch opens nothing";
    InputFeed::PointerUp({500, 500});
    Step();
    Step();
    m->OnTriggerStay(*body);
    EXPECT_NE(MinigamesManager::State(), MinigamesManager::VisitState::Idle);
    Run(1.5f);
    MinigamesManager::Stop();
    RunToIdle();
    // No exit was reported since the visit opened, so the player still counts as standing in the
    // trigger. Without the latch the game would reopen as soon as the mall came back.
    m->OnTriggerStay(*body);
    EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::Idle) << "back in the trigger after the visit";
}

TEST_F(VisitTest, TheGameSceneGoingMidPanelAndAQuitMidFadeEndCleanly) {
    StartVisits();
    ASSERT_TRUE(MinigamesManager::Play("Mini", "t", MinigamesInteractor::EndCallback()));
    // The entry is fading in when the start panel's quit is pressed.
    for (int i = 0; i < 600 && MinigamesManager::State() != MinigamesManager::VisitState::InGame; ++i) Step();
    ASSERT_NE(Panel<StartPanel>(), nullptr);
    MinigamesManager::MoneyEarned = 5;
    Panel<StartPanel>()->OnQuitGameClicked();
    QuitMiniGamesRewardedPanel* quit = Panel<QuitMiniGamesRewardedPanel>();
    ASSERT_NE(quit, nullptr);
    // No frame passes between the panel opening and this press, so the needle is still where it
    // starts, in the x5 zone.
    quit->OnRewardedButtonClicked();
    world.scenes().UnloadSceneAsync("Mini");  // the game scene goes with the panel waiting on its ad
    Run(0.2f);
    // The answer arrives after the panel has gone with its scene. The claim must still be
    // honoured, 5 x 5 = 25, and the floor must return, so neither may depend on the panel being
    // alive.
    ads.Answer(true);
    RunToIdle();
    EXPECT_EQ(Floors(), 1);
    EXPECT_EQ(gm->Cash(), 25);
}

}  // namespace

TEST_F(VisitTest, AMachineWithAReturnPointPutsThePlayerThereAndMayOpenAgain) {
    StartVisits();
    GameObject* machine = world.CreateObject("Machine", nullptr, gm->gameObject().scene());
    machine->transform().setPosition({5, 0, 5});
    GameObject* back = world.CreateObject("Return", &machine->transform(), gm->gameObject().scene());
    // This is a world position, although the object is a child of the machine: it lies 2 m to the
    // side of it.
    back->transform().setPosition({7, 0, 5});
    MinigamesInteractor* m = machine->AddComponent<MinigamesInteractor>();
    m->gameName = "Mini";
    m->returnPoint.reset(&back->transform());
    player->transform().setPosition({5, 0, 5});
    // Open is called directly and so passes over the trigger and the held-touch check.
    m->Open();
    Run(1.5f);
    ASSERT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::InGame);
    MinigamesManager::Stop();
    RunToIdle();
    EXPECT_EQ(player->transform().position(), Vec3(7, 0, 5));
    // Put outside every trigger, the player has none to step out of: the machines open again.
    EXPECT_TRUE(MinigamesInteractor::canOpen);

    // A machine without one leaves the player where it stood, and waits for it to step out.
    m->returnPoint.reset();
    player->transform().setPosition({5, 0, 5});
    m->Open();
    Run(1.5f);
    MinigamesManager::Stop();
    RunToIdle();
    EXPECT_EQ(player->transform().position(), Vec3(5, 0, 5));
    EXPECT_FALSE(MinigamesInteractor::canOpen);
}

// A game's view fills the screen: a label left standing in the world (the player's, say) is not drawn
// over it from the entry to the exit, and is drawn again once the visit is over.
TEST_F(VisitTest, WorldLabelsAreHiddenForTheWholeVisit) {
    StartVisits();
    Camera* cam = minigames_test::MakeLabelCamera(world);
    // Camera and label are kept out of the scenes that a visit unloads. If the label vanished, it
    // would then be because it was hidden and not because it was destroyed.
    world.DontDestroyOnLoad(cam->gameObject());
    world.DontDestroyOnLoad(*minigames_test::MakeWorldLabel(world, "Label", *cam));
    auto labelDrawn = [&] { return !minigames_test::DrawnWorldLabels(world).empty(); };
    Step();
    EXPECT_TRUE(labelDrawn());
    ASSERT_TRUE(MinigamesManager::Play("Mini", "Mini Title", MinigamesInteractor::EndCallback()));
    // One frame is enough: the label must be gone from the very start of the entry, long before
    // the game is up.
    Step();
    EXPECT_FALSE(labelDrawn()) << "drawn while the game's view fades in";
    Run(1.5f);
    EXPECT_FALSE(labelDrawn()) << "drawn over the game";
    Panel<StartPanel>()->OnQuitGameClicked();
    RunToIdle();
    EXPECT_TRUE(labelDrawn());
}

namespace {

// The app going away while a visit ends: the exit fades on game time, so it waits for the app to come
// back, and the mall returns moving.
TEST_F(VisitTest, AVisitEndingMidFreezeFinishesOnceTheGameMovesAndLeavesNoFreeze) {
    StartVisits();
    Enter();
    // Losing focus stops game time. The frames run below still pass, but the exit fade makes no
    // progress in them.
    world.SendApplicationFocus(false);
    Panel<StartPanel>()->OnQuitGameClicked();
    Run(2.f);
    EXPECT_NE(MinigamesManager::State(), MinigamesManager::VisitState::Idle) << "the exit fades on game time";
    world.SendApplicationFocus(true);
    RunToIdle();
    EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::Idle);
    EXPECT_EQ(Floors(), 1);
    // A hold left behind by the interrupted exit would keep the mall standing still, so both the
    // list of reasons and the time scale are checked.
    EXPECT_TRUE(TimeFreeze::Reasons().empty());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
