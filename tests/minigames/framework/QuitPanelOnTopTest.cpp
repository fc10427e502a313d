// The quit panel over a game that goes on under it: a panel the game opens meanwhile (a crash's start
// panel, a time-out's end offer) opens beneath it, every press at the quit panel's buttons reaches the
// quit panel, only one is ever open, and the amounts it shows hold still.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "minigames/framework/MinigamePanel.h"
#include "minigames/framework/QuitMiniGamesRewardedPanel.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/input/Input.h"
#include "platform/runtime/LayerTable.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "tests/minigames/framework/VisitFixture.h"

using namespace engine;
using minigames_test::VisitTest;

namespace {

// Where scripts press the quit panel's claim and its no thanks (tests/app/screen-points.md).
const Vec2 kClaim{540, 740};
const Vec2 kNoThanks{540, 540};

// The root object of the panel drawn on top at `p`, or "" when nothing is there.
std::string TopPanelAt(Vec2 p) {
    for (const RaycastResult& hit : EventSystem::current().RaycastAll(p))
        if (GameObject* g = hit.gameObject.get()) return g->transform().root()->gameObject().name();
    return {};
}

struct GameOpensAPanel {
    const char* what;
    std::function<void()> open;
};
const std::vector<GameOpensAPanel> kGamePanels = {
    {"a start panel after a crash", [] { StartPanel::show(12, "Mini Title"); }},
    {"an end offer after a time-out", [] { RewardedEndPanel::show("Mini Title", "时间到!", "继续?", "mini_retry"); }},
};

TEST_F(VisitTest, APanelTheGameOpensUnderTheQuitPanelStaysUnderItAndTheClaimEndsTheVisit) {
    StartVisits();
    for (const GameOpensAPanel& c : kGamePanels) {
        SCOPED_TRACE(c.what);
        ads.rewarded.clear();
        Enter();
        Panel<StartPanel>()->OnStartGameClicked();
        Run(0.5f);
        ASSERT_NE(QuitWith(100, 30), nullptr);  // x3
        c.open();
        Run(1.5f);  // the no-thanks button is up
        EXPECT_EQ(TopPanelAt(kClaim), QuitMiniGamesRewardedPanel::TemplatePath);
        EXPECT_EQ(TopPanelAt(kNoThanks), QuitMiniGamesRewardedPanel::TemplatePath);

        InputFeed::PointerDown(kClaim);
        Step();
        InputFeed::PointerUp(kClaim);
        Step();
        ASSERT_EQ(ads.rewarded, std::vector<std::string>{"basketball_arcade_retry"}) << "the claim went elsewhere";
        ads.Answer(true);
        RunToIdle();
        EXPECT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::Idle);
        EXPECT_EQ(MinigamesManager::TotalPaid, 300);
        MinigamesManager::TotalPaid = 0;
        Run(1.f);
        MinigamesInteractor::canOpen = true;
    }
}

TEST_F(VisitTest, OneQuitPanelIsOpenAtATimeFromEitherQuitButton) {
    StartVisits();
    Enter();
    QuitMiniGamesRewardedPanel* quit = QuitWith(50, 0);
    ASSERT_NE(quit, nullptr);
    // The start panel of a crash under it, quit from there, and the top bar once more.
    StartPanel* start = StartPanel::show(3, "Mini Title");
    ASSERT_NE(start, nullptr);
    start->OnQuitGameClicked();
    manager->OnQuitGameClicked();
    Run(0.5f);
    EXPECT_EQ(world.FindObjectsOfType<QuitMiniGamesRewardedPanel>().size(), 1u);
    EXPECT_EQ(QuitMiniGamesRewardedPanel::Open(), quit);

    // Once it has closed the next quit opens a fresh one.
    quit->hideClass();
    EXPECT_EQ(QuitMiniGamesRewardedPanel::Open(), nullptr);
    Run(0.5f);
    manager->OnQuitGameClicked();
    EXPECT_NE(QuitMiniGamesRewardedPanel::Open(), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<QuitMiniGamesRewardedPanel>().size(), 1u);
}

// Every game's own scene: its canvases and the panels it opens stay under an open quit panel.
TEST(QuitPanelOverEveryGameTest, NothingOfAGameSceneCoversTheQuitPanelsButtons) {
    LayerTable::Load(LayerTable::PathIn(GORVENNA_ASSETS_DIR));
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    for (const char* scene : {"Moto", "AirHockey", "WhackAMole", "Basketball", "Hoop", "Skeeball", "Glide"}) {
        SCOPED_TRACE(scene);
        World world;
        world.scenes().SetBuildList({"Boot", "Game", scene});
        ASSERT_NE(world.scenes().LoadSceneNow(scene), nullptr);
        world.Step(1.f / 60);
        MinigamesManager::MoneyEarned = 10;
        ASSERT_NE(QuitMiniGamesRewardedPanel::show(), nullptr);
        for (const GameOpensAPanel& c : kGamePanels) c.open();
        world.Run(1.5f);
        EXPECT_EQ(TopPanelAt(kClaim), QuitMiniGamesRewardedPanel::TemplatePath);
        EXPECT_EQ(TopPanelAt(kNoThanks), QuitMiniGamesRewardedPanel::TemplatePath);
    }
    MinigamesManager::MoneyEarned = 0;
    RewardedEndPanel::RewardedButtonClicked = nullptr;
    RewardedEndPanel::NoThanksButtonClicked = nullptr;
    StartPanel::StartButtonClicked = nullptr;
    PlayerPrefs::SetStore(nullptr);
}

}  // namespace
