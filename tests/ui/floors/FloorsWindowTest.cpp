/*
 * Drives the floor selection window over a started game manager with three floors. Progress
 * counters decide which rows can be entered, a tap or a direct SwitchFloor call begins a switch,
 * and the time run in between lets the fades play out. The open window and the start-up cover are
 * reached through separate static accessors, Instance and Cover. Interstitial switches gather in
 * adSwitches, which SetUp clears once the first cover has gone, so a test sees only its own. The
 * last test takes the debug switcher, which changes floors without a fade.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamemanager/GameManagerLinks.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/floors/FloorItemUI.h"
#include "ui/floors/FloorsControllerUI.h"
#include "ui/floors/TempFloorUI.h"

using namespace engine;

namespace {

// Screen points of tests/app/screen-points.md: each row's enter button, and the close button.
constexpr Vec2 kEnter[] = {{830, 1340}, {830, 1040}, {830, 740}};
constexpr Vec2 kClose{940, 1530};

class FloorsWindowTest : public windows_test::WindowsTest {
protected:
    // Floor 1 unlocks at 10 of the counter "progress1"; floor 2 is marked under construction.
    void SetUp() override {
        Start({}, [](GameManager& g) {
            auto& floors = g._floorConfig->floors;
            floors[1].unlockFormula = "progress1";
            floors[1]._unlockGoal = 10;
            floors[1].unlockTitle = "Reach {0}";
            floors[2].unlockFormula = "progress2";
            floors[2]._unlockGoal = 1;
            floors[2].underConstruction = true;
        });
        // 3 of 10 leaves floor 1 locked. Floor 2 is past its goal of 1 with 5, so only the
        // under-construction mark keeps it shut.
        QuestsController::SetData("progress1", 3);
        QuestsController::SetData("progress2", 5);
        // The start-up cover fades away first.
        Run(0.7f);
        adSwitches.clear();
    }
    // Show returns nothing, so the window is fetched through Instance, which is null while none is
    // open.
    FloorsControllerUI* Open() {
        FloorsControllerUI::show();
        return FloorsControllerUI::Instance();
    }
    std::vector<FloorState> States(FloorsControllerUI* w) {
        std::vector<FloorState> s;
        for (FloorItemUI* row : w->Rows()) s.push_back(row->floorState);
        return s;
    }
    GameObject* Content(FloorsControllerUI* w) { return &w->bgr->transform().parent()->gameObject(); }
};

TEST_F(FloorsWindowTest, RowsShowTheirFloorsState) {
    struct Case {
        const char* name;
        int floors;
        bool unlockFirst;
        std::vector<FloorState> states;
    };
    using S = FloorState;
    // With two floors configured the window still has three rows, and the third falls back to
    // under construction. The unlocking case has to come last, because floor 1 stays unlocked
    // afterwards and would spoil the locked cases.
    const std::vector<Case> cases = {
        {"locked floor and one under construction past its goal", 3, false, {S::Selected, S::NotSelectable, S::UnderConstruction}},
        {"a row past the floor list", 2, false, {S::Selected, S::NotSelectable, S::UnderConstruction}},
        {"unlocked floor (it stays unlocked)", 3, true, {S::Selected, S::Selectable, S::UnderConstruction}},
    };
    const std::vector<GameManager::FloorEntry> all = gm->_floorConfig->floors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled from the full copy each time, since the previous case may have shortened the
        // list.
        gm->_floorConfig->floors.assign(all.begin(), all.begin() + c.floors);
        QuestsController::SetData("progress1", c.unlockFirst ? 10 : 3);
        FloorsControllerUI* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(States(w), c.states);
        // In each row, the objects tied to its current state are on and those of other states are
        // off.
        for (FloorItemUI* row : w->Rows())
            for (const ObjectStateDefinition& d : row->objectStateDefinitions)
                EXPECT_EQ(d.relatedObject->activeSelf(), d.state == row->floorState);
        if (!c.unlockFirst) {
            FloorItemUI* locked = w->Rows()[1];
            // The counter 3 against the goal 10 gives the text "3 / 10" and a fill of 0.3, and the
            // goal replaces {0} in the title.
            EXPECT_EQ(locked->unlockProressText->text, "3 / 10");
            EXPECT_EQ(locked->unlockTitleText->text, "Reach 10");
            EXPECT_FLOAT_EQ(locked->unlockProgressImage->fillAmount, 0.3f);
        }
        // Showing the window again would reuse an existing one, so it is removed here to make the
        // next case build its rows afresh.
        Destroy(&w->gameObject());
        Step();
    }
}

TEST_F(FloorsWindowTest, EnteringAFloorSwitchesBehindTheFadeAndBringsInterstitialsBackAfterTheDelay) {
    QuestsController::SetData("progress1", 10);
    FloorsControllerUI* w = Open();
    // Starts at an impossible alpha, so the check below also fails if the switch never happens.
    float fadeAtSwitch = -1;
    gm->FloorSwitched.Add([&](int, int) { fadeAtSwitch = w->fadeImage->color.a; });
    EXPECT_EQ(w->gameObject().name(), "FloorsControllerUI");
    EXPECT_EQ(w->transform().parent(), &gm->transform());
    // Opening the window turns interstitials off at once, with no delay.
    EXPECT_EQ(adSwitches, (std::vector<AdSwitch>{{false, 0.f}}));
    EXPECT_EQ(ui::OpenWindows::Names(), std::vector<std::string>{"FloorsControllerUI"});
    Run(0.4f);
    Tap(kEnter[1]);
    EXPECT_TRUE(w->Switching());
    Tap(kEnter[1]);  // ignored while switching
    Run(2.f);
    EXPECT_FLOAT_EQ(fadeAtSwitch, 1.f) << "the switch happens behind opaque white";
    EXPECT_EQ(gm->activeFloorIndex(), 1);
    EXPECT_EQ(FloorsControllerUI::Instance(), nullptr);
    EXPECT_EQ(adSwitches, (std::vector<AdSwitch>{{false, 0.f}, {true, 10.f}}));
    // A single loading line shows that the second tap did not start another switch.
    EXPECT_EQ(CountLines("[FLOORS] Loading: FloorB"), 1);
    EXPECT_TRUE(ui::OpenWindows::Names().empty());
}

TEST_F(FloorsWindowTest, ARefusedSwitchFadesBackAndLeavesTheWindowUsable) {
    FloorsControllerUI* w = Open();
    Run(0.4f);
    w->SwitchFloor(0);  // the active floor: refused
    Run(1.2f);
    ASSERT_EQ(FloorsControllerUI::Instance(), w);
    EXPECT_FALSE(w->Switching());
    // After the refusal the content is back and the fade object is off, so it cannot cover the
    // buttons.
    EXPECT_TRUE(Content(w)->activeSelf());
    EXPECT_FALSE(w->fadeImage->gameObject().activeSelf());
    EXPECT_EQ(adSwitches.size(), 1u) << "interstitials stay off while the window is up";
    Tap(kClose);
    Run(0.4f);
    EXPECT_EQ(FloorsControllerUI::Instance(), nullptr);
    EXPECT_EQ(adSwitches.back(), (AdSwitch{true, 10.f}));
}

TEST_F(FloorsWindowTest, ALockedWindowKeepsItsCloseButtonsHiddenAndASecondShowReusesIt) {
    QuestsController::SetData("progress1", 10);
    FloorsControllerUI* w = Open();
    // The lock is set on a window already open and must survive the second show.
    FloorsControllerUI::LockPopup(true);
    EXPECT_EQ(Open(), w);
    EXPECT_FALSE(w->closeButtons[0]->activeSelf());
    // The lock hides the close buttons but does not stop a switch. They are still hidden 0.6 s
    // into it, and the window then goes away by itself.
    w->SwitchFloor(1);
    Run(0.6f);
    EXPECT_FALSE(w->closeButtons[0]->activeSelf());
    Run(2.f);
    EXPECT_EQ(FloorsControllerUI::Instance(), nullptr);
    EXPECT_EQ(gm->activeFloorIndex(), 1);
}

TEST_F(FloorsWindowTest, TheStartUpCoverBringsInterstitialsBackWithOrWithoutAWindow) {
    // The game manager's start made and removed a cover already.
    EXPECT_EQ(FloorsControllerUI::Cover(), nullptr);
    adSwitches.clear();
    // The cover is the same kind of window, opaque and with its background off, but it does not
    // count as the open one: Instance stays null.
    FloorsControllerUI* cover = FloorsControllerUI::PrepareAppearFade();
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->fadeImage->color.a, 1.f);
    EXPECT_FALSE(cover->bgr->gameObject().activeSelf());
    EXPECT_EQ(FloorsControllerUI::Instance(), nullptr);
    GameManagerLinks::FloorsWindow()->Disappear();
    Run(0.6f);
    EXPECT_EQ(FloorsControllerUI::Cover(), nullptr);
    EXPECT_EQ(adSwitches, (std::vector<AdSwitch>{{true, 10.f}}));
    // No cover at all: the end of start-up still switches interstitials on.
    GameManagerLinks::FloorsWindow()->Disappear();
    // The second entry comes from the call made with no cover present.
    EXPECT_EQ(adSwitches.size(), 2u);
}

TEST_F(FloorsWindowTest, AWindowDestroyedMidSwitchLeavesNoSwitchWaitingOnIt) {
    QuestsController::SetData("progress1", 10);
    FloorsControllerUI* w = Open();
    w->SwitchFloor(1);
    Run(0.6f);
    // The window goes away 0.6 s into the switch. Floor 1 must still end up active and
    // interstitials must come back, although the object that asked for the switch is gone.
    Destroy(&w->gameObject());
    Run(2.f);
    EXPECT_EQ(gm->activeFloorIndex(), 1);
    EXPECT_EQ(adSwitches.back(), (AdSwitch{true, 10.f}));
    // And the next window opens as usual.
    EXPECT_NE(Open(), nullptr);
}

TEST_F(FloorsWindowTest, TheDebugSwitcherSlidesInHoldsItsPlaceAndSwitchesWithoutAFade) {
    // In the game scene, as the scene holds it: the floor scenes come and go.
    GameObject* canvas = world.CreateObject("TempFloorUI", nullptr, gm->gameObject().scene());
    GameObject* panel = world.CreateObject("Panel", &canvas->transform());
    auto* rect = &RectTransform::Ensure(*panel);
    // This is the panel's resting place, which both slides must give back.
    rect->setAnchoredPosition({0, -200});
    panel->SetActive(false);
    auto* debug = canvas->AddComponent<TempFloorUI>();
    debug->insideRect.reset(rect);
    gm->_tempFloorUI.reset(canvas);

    gm->OpenDebugFloorUI();
    EXPECT_TRUE(panel->activeSelf());
    Run(0.1f);
    // The second call finds the panel partway. It must not take that passing position for the
    // resting place, so the panel still settles at -200.
    gm->OpenDebugFloorUI();  // again mid-slide
    Run(0.4f);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, -200}));
    debug->SwitchFloor(2);
    Run(0.2f);
    // On the way out the panel moves below its resting place. Once hidden it is put back at -200,
    // ready for the next opening.
    EXPECT_LT(rect->anchoredPosition().y, -200.f) << rect->anchoredPosition().y;
    Run(0.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{0, -200}));
    Run(1.f);
    EXPECT_EQ(gm->activeFloorIndex(), 2);
}

}  // namespace
