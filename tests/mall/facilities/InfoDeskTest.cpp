// The info desk and the escalator show their HUD buttons once per creation; the desk's button actions
// belong to the game manager and keep working after the desk's floor is gone; a boost click spends a
// ticket before it asks for an advertisement.
#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GlobalConfig.h"
#include "mall/facilities/Escalator.h"
#include "mall/facilities/InfoDesk.h"
#include "tests/mall/upgrades/UpgradeFixture.h"

// Puts a test's own object into the manager's _tutorialController, which lets a test decide when
// the tutorial ends.
struct GameManagerTestAccess {
    static void SetTutorialController(GameManager& gm, engine::GameObject* tutorial) { gm._tutorialController.reset(tutorial); }
};

using namespace engine;
using namespace upgrades_test;

namespace {

// Counts how often the buttons are shown and keeps the actions it was given, so that a test can
// press a button by calling the stored action.
struct TestHud : Component, IManagedNotificationsHUD {
    int deskToggles = 0, escalatorToggles = 0;
    HudAction desk, rush, vip;
    void ToggleShopButton(bool, float) override {}
    void ToggleNoAdsButton(bool, float, bool) override {}
    void ToggleAllInfoDeskRelated(bool on, float, HudAction d, HudAction r, HudAction v) override {
        // Adding the bool counts only calls that switch the buttons on. The three actions are
        // replaced on every call, whether on or off.
        deskToggles += on;
        desk = std::move(d);
        rush = std::move(r);
        vip = std::move(v);
    }
    void ToggleEscalatorButton(bool on, float) override { escalatorToggles += on; }
};

class DeskTest : public UpgradeTest {
protected:
    void Start(std::map<std::string, std::string> remote = {}) {
        // Must come first: gm is used a few lines later to take the HUD.
        StartWithPlayer(std::move(remote));
        GameObject* h = world.CreateObject("Hud");
        hud = h->AddComponent<TestHud>();
        gm->_notificationsHUD.reset(h);
    }
    GameObject* MakeDesk() {
        GameObject* g = world.CreateObject("InfoDesk");
        g->AddComponent<InfoDesk>();
        // Gives the new desk time to start. Longer waits are left to the tests.
        Run(0.05f);
        return g;
    }
    TestHud* hud = nullptr;
};

TEST_F(DeskTest, EachCreationShowsTheHudOnce) {
    Start();
    GameObject* first = MakeDesk();
    Run(1.f);
    EXPECT_EQ(hud->deskToggles, 1);
    // A full second has passed, so a single line shows that the check is not logged again while
    // time runs on.
    EXPECT_EQ(CountLines("Check notifications hud"), 1);
    EXPECT_EQ(CountLines("Checked"), 1);
    Destroy(first);  // its floor goes
    Run(0.05f);
    MakeDesk();
    Run(1.f);
    EXPECT_EQ(hud->deskToggles, 2);

    // The actions outlive the first desk: they belong to the game manager.
    Destroy(GameObject::Find("InfoDesk"));
    // Both desks are gone after this, so whatever the HUD still holds has to live without them.
    Run(0.05f);
    EXPECT_TRUE(hud->desk.alive());
    EXPECT_TRUE(hud->rush.alive());
    UpgradePopup* popup = MakePopup();
    // The popup is set only now, long after the actions were made, so the desk action has to look
    // it up when it is pressed.
    gm->_playerUpgradePopup.reset(&popup->gameObject());
    hud->desk();
    EXPECT_TRUE(popup->Open());
    // The cast gives the pointer to the manager's IUpgradable part, which is the type the popup's
    // owner is compared as.
    EXPECT_EQ(popup->Owner(), static_cast<IUpgradable*>(gm));
    EXPECT_EQ(analytics->Count("PlayerUpgradeUIOpen"), 1);
}

TEST_F(DeskTest, WaitsForTheTutorialWhenOneRuns) {
    // The remote setting turns the tutorial on; the other tests start without it.
    Start({{"ShowTutorial", "true"}});
    struct Tutorial : Component, IManagedTutorial {
        bool done = false;
        void Initialize(bool) override {}
        void StartTutorial(float) override {}
        void SaveSteps() override {}
        bool TutorialComplete() const override { return done; }
    };
    GameObject* t = world.CreateObject("Tutorial");
    Tutorial* tutorial = t->AddComponent<Tutorial>();
    GameManagerTestAccess::SetTutorialController(*gm, t);
    MakeDesk();
    Run(1.f);
    EXPECT_EQ(hud->deskToggles, 0);
    // The check has begun but is held back, which tells waiting apart from never having started.
    EXPECT_TRUE(HasLine("Check notifications hud"));
    // Only a flag changes and no event is raised, so the desk has to keep asking
    // TutorialComplete() to notice it.
    tutorial->done = true;
    Run(0.1f);
    EXPECT_EQ(hud->deskToggles, 1);
}

TEST_F(DeskTest, BoostClicksSpendATicketBeforeAskingForAnAdvertisement) {
    Start();
    MakeDesk();
    Run(0.5f);
    // With two tickets one click takes one, 2 - 1 = 1, and no advertisement is requested.
    CurrentGame::setRushTicket(2);
    hud->rush();
    EXPECT_EQ(CurrentGame::rushTicket(), 1);
    EXPECT_TRUE(ads->rewarded.empty());
    EXPECT_EQ(analytics->Count("MainUI_CustomerRush_Activated"), 0);  // a ticket logs nothing

    CurrentGame::setVipDayTicket(0);
    hud->vip();
    // With no ticket left the click queues a request: its name comes first, and second is the
    // callback that reports whether the reward was earned.
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].first, "vip_rewarded");
    // An advertisement that ends without a reward must not activate the boost.
    ads->rewarded[0].second(false);
    EXPECT_EQ(analytics->Count("MainUI_VIPDay_Activated"), 0);
    hud->vip();
    // The second click adds a new entry, hence index 1; answering true activates the boost, and
    // the count goes from 0 to 1.
    ads->rewarded[1].second(true);
    EXPECT_EQ(analytics->Count("MainUI_VIPDay_Activated"), 1);
}

TEST_F(DeskTest, EscalatorShowsTheFloorsButton) {
    Start();
    GameObject* g = world.CreateObject("Escalator");
    g->AddComponent<Escalator>();
    Run(0.1f);
    EXPECT_EQ(hud->escalatorToggles, 1);
}

}  // namespace
