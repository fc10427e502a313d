/*
 * Drives the quests window through its controller and checks the time scale, the rows, the claims
 * and the hint. A test that needs certain quests writes them into the controller's live catalogue
 * and sets their progress before it opens the window. Claims, row shrinking and closing take time
 * to play out, so the tests run about 0.4 seconds before they look at the end state or open the
 * window again. The hint's shown flag is static and outlasts a window, so tests that must not meet
 * the hint set it beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamemanager/CurrentGame.h"
#include "platform/ui/Text.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/quests/QuestItem.h"
#include "ui/quests/QuestsCanvas.h"

using namespace engine;

namespace {

// Screen points of tests/app/screen-points.md.
constexpr Vec2 kFirstClaim{860, 1320};
constexpr Vec2 kClose{940, 1630};

// The formula gives the quest's progress: "p" reads the number stored with SetData, while "1" is a
// constant. The quest can be claimed once that progress reaches the goal.
QuestDefiniton Quest(std::string id, std::string formula, int goal, QuestRewardType type = QuestRewardType::Money,
                     int reward = 200) {
    QuestDefiniton q;
    q.id = id;
    q.title = "Quest " + id;
    q.formula = std::move(formula);
    q.goal = goal;
    q.rewardType = type;
    q.rewardAmount = reward;
    return q;
}

// Counts the ticket-badge refreshes the HUD is asked for.
struct BadgeCounter : Component, IManagedNotificationsHUD {
    void ToggleShopButton(bool, float) override {}
    void ToggleNoAdsButton(bool, float, bool) override {}
    void UpdateTicketBadges() override { ++refreshes; }
    int refreshes = 0;
};

class QuestsWindowTest : public windows_test::WindowsTest {
protected:
    // The count text sits under a badge object, which sits under the button. The claim test relies
    // on this nesting when it reads the badge's state through the text's parent.
    void SetUp() override {
        Start();
        GameObject* button = world.CreateObject("QuestsButton");
        GameObject* badge = world.CreateObject("Badge", &button->transform());
        badgeText = world.CreateObject("Count", &badge->transform())->AddComponent<Text>();
        controller = world.CreateObject("Quests")->AddComponent<QuestsController>();
        controller->calloutText.reset(badgeText);
    }
    // Returned by reference, so a test's changes go straight into the data the window is filled
    // from.
    QuestsContainer& Catalogue() { return QuestsController::Data().questsContainer; }
    // Goes through the controller's click, and gives back whatever window is current afterwards,
    // which may be one that was already open.
    QuestsCanvas* Open() {
        QuestsController::Instance()->OnClick();
        return QuestsCanvas::Current();
    }
    std::vector<std::string> RowIds(QuestsCanvas* w) {
        std::vector<std::string> ids;
        for (QuestItem* row : w->Rows()) ids.push_back(row->definition.id);
        return ids;
    }
    Text* badgeText = nullptr;
    QuestsController* controller = nullptr;
};

TEST_F(QuestsWindowTest, OpeningFreezesTheGameAndClosingRestoresTheTimeScaleItFound) {
    // The second scale tells a window that restores what it found from one that simply sets 1.
    for (float scale : {1.f, 0.5f}) {
        Time::setTimeScale(scale);
        QuestsCanvas* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Time::timeScale(), 0.f);
        EXPECT_EQ(ui::OpenWindows::Names(), std::vector<std::string>{"QuestsCanvas"});
        Run(0.4f);  // the panel has scaled in on real time
        EXPECT_FLOAT_EQ(w->insideBgr->localScale().x, 1.f);
        Tap(kClose);
        Run(0.4f);
        EXPECT_EQ(QuestsCanvas::Current(), nullptr);
        EXPECT_FLOAT_EQ(Time::timeScale(), scale);
        EXPECT_TRUE(ui::OpenWindows::Names().empty());
    }
}

TEST_F(QuestsWindowTest, TabsListTheVisibleQuestsOfTheirKind) {
    struct Case {
        const char* name;
        bool withDailies;
        int tab;
        std::vector<std::string> rows;
        bool tabBar;
    };
    const std::vector<Case> cases = {
        {"achievements, no dailies", false, 0, {"a", "c"}, false},
        {"daily tab lists today's only", true, 1, {"d1"}, true},
        {"unknown tab lists nothing", true, 2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's quests and draw, so a case without dailies does not inherit
        // any.
        QuestsController::Unload();
        Catalogue().Achievements = {Quest("a", "cash", 100), Quest("b", "cash", 100), Quest("c", "cash", 100)};
        Catalogue().Achievements[1].dependencyCondition = "0";  // never available
        if (c.withDailies) {
            DailyQuestDefiniton d1, d2;
            // Quest builds only the base part, so it is assigned into the base of the daily quest
            // and leaves the daily's own fields at their defaults.
            static_cast<QuestDefiniton&>(d1) = Quest("d1", "1", 1);
            static_cast<QuestDefiniton&>(d2) = Quest("d2", "1", 1);
            Catalogue().Daily = {d1, d2};
        }
        // Written after the unload, which would otherwise discard it. The first case has the same
        // draw but no daily quest to match it, and so no tab bar.
        QuestsController::QuestData().dailyQuests = {"d1"};  // d2 is visible but not drawn today
        QuestsCanvas* w = Open();
        ASSERT_NE(w, nullptr);
        w->SetTab(c.tab);
        EXPECT_EQ(RowIds(w), c.rows);
        EXPECT_EQ(w->tabBar->activeSelf(), c.tabBar);
        w->onCloseClick();
        Run(0.4f);
    }
}

TEST_F(QuestsWindowTest, RowShowsProgressRewardAndAClampedFill) {
    struct Case {
        int progress, goal;
        const char* text;
        float fill;
        bool claimable;
    };
    // The text shows the raw numbers while the fill is held between 0 and 1: 25 / 10 is 2.5 and
    // fills to 1, and -4 / 10 fills to 0. A goal of 0 must not be divided by: it counts as
    // reached, so the bar is full and the reward can be claimed.
    const std::vector<Case> cases = {
        {3, 10, "3 / 10", 0.3f, false}, {25, 10, "25 / 10", 1.f, true}, {-4, 10, "-4 / 10", 0.f, false},
        {0, 0, "0 / 0", 1.f, true},
    };
    for (const Case& c : cases) {
        QuestsController::SetData("p", c.progress);
        Catalogue().Achievements = {Quest("q", "p", c.goal, QuestRewardType::Money, 750)};
        QuestsCanvas* w = Open();
        ASSERT_EQ(w->Rows().size(), 1u);
        QuestItem* row = w->Rows()[0];
        EXPECT_EQ(row->progressText->text, c.text);
        EXPECT_EQ(row->rewardText->text, "750");
        EXPECT_EQ(row->titleText->text, "Quest q");
        EXPECT_FLOAT_EQ(row->progressBar->fillAmount, c.fill) << c.text;
        EXPECT_EQ(row->claimButton->gameObject().activeSelf(), c.claimable) << c.text;
        w->onCloseClick();
        Run(0.4f);
    }
}

// A reward of one or two VIP tickets read as one or two coins while every row showed the same coin.
TEST_F(QuestsWindowTest, EachRowShowsTheIconOfItsRewardType) {
    struct Case {
        QuestRewardType type;
        const char* icon;
    };
    for (const Case& c : {Case{QuestRewardType::Money, "ShopIconCash"}, Case{QuestRewardType::VipRush, "ShopIconVip"}}) {
        // Progress 1 of 5 keeps the row unclaimable, so no hint comes in while the tabs change.
        Catalogue().Achievements = {Quest("a", "1", 5, c.type, 2)};
        DailyQuestDefiniton daily;
        static_cast<QuestDefiniton&>(daily) = Quest("d", "1", 5, c.type, 2);
        Catalogue().Daily = {daily};
        QuestsController::QuestData().dailyQuests = {"d"};
        QuestsCanvas* w = Open();
        for (int tab : {0, 1}) {
            w->SetTab(tab);
            ASSERT_EQ(w->Rows().size(), 1u) << "tab " << tab;
            ASSERT_NE(w->Rows()[0]->rewardImage.get(), nullptr);
            EXPECT_EQ(w->Rows()[0]->rewardImage->sprite, c.icon) << "tab " << tab;
        }
        w->onCloseClick();
        Run(0.4f);
    }
}

// A daily quest comes round again at every launch, so a claim records the quest and pays nothing: the
// reward is only shown.
TEST_F(QuestsWindowTest, AClaimRecordsTheQuestOnceAndPaysNothingHowEverOftenTheButtonIsPressed) {
    GameObject* hud = world.CreateObject("NotificationsHUD");
    auto* badges = hud->AddComponent<BadgeCounter>();
    gm->_notificationsHUD.reset(hud);
    for (QuestRewardType type : {QuestRewardType::Money, QuestRewardType::VipRush}) {
        SCOPED_TRACE(static_cast<int>(type));
        badges->refreshes = 0;
        QuestsController::Unload();
        // With the hint marked as shown, the claim button stays in its row, where the taps at
        // kFirstClaim expect it.
        QuestsCanvas::SetTutorialArrowShown(true);
        QuestsController::SetData("p", 5);
        // The claim counter is kept by quest id outside the catalogue, so each reward type needs
        // its own id to start unclaimed.
        const std::string id = "only" + std::to_string(static_cast<int>(type));
        Catalogue().Achievements = {Quest(id, "p", 5, type, type == QuestRewardType::Money ? 300 : 2)};
        controller->CheckClaimableCount();
        ASSERT_EQ(controller->currentClaimableCount, 1);
        const int cash = gm->Cash();
        const int tickets = CurrentGame::vipDayTicket();

        QuestsCanvas* w = Open();
        Run(0.4f);
        Tap(kFirstClaim);
        Tap(kFirstClaim);  // while the row shrinks
        // Calling the handler directly gets past the screen hit test, so the claim itself must
        // refuse a repeat. Three presses in all have to leave the counter at 1.
        w->Rows()[0]->OnClaimClick();
        EXPECT_EQ(gm->Cash(), cash);
        EXPECT_EQ(CurrentGame::vipDayTicket(), tickets);
        EXPECT_EQ(badges->refreshes, 0);
        EXPECT_TRUE(Catalogue().Achievements[0].isClaimed());
        EXPECT_EQ(Quests::GetIntResult(id, ""), 1) << "the claim is one global counter";
        EXPECT_EQ(controller->currentClaimableCount, 0);
        EXPECT_FALSE(badgeText->transform().parent()->gameObject().activeSelf()) << "badge hidden at once";
        EXPECT_EQ(w->Rows().size(), 1u) << "the row shrinks first";
        Run(0.4f);
        EXPECT_TRUE(w->Rows().empty());
        // A claim must not release the freeze: only closing the window does.
        EXPECT_EQ(Time::timeScale(), 0.f);
        Tap(kClose);
        Run(0.4f);
        EXPECT_EQ(gm->Cash(), cash) << "nothing lands later either";
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

TEST_F(QuestsWindowTest, AClaimOfAQuestThatIsNotClaimableDoesNothing) {
    Catalogue().Achievements = {Quest("far", "cash", 1000000)};
    QuestsCanvas* w = Open();
    const int cash = gm->Cash();
    // The row hides its button while the quest is not claimable, so the handler is called directly
    // to show that it checks the quest for itself.
    w->Rows()[0]->OnClaimClick();
    Run(0.4f);
    EXPECT_EQ(gm->Cash(), cash);
    EXPECT_FALSE(Catalogue().Achievements[0].isClaimed());
    EXPECT_EQ(w->Rows().size(), 1u);
}

TEST_F(QuestsWindowTest, TwoClaimableRowsGetOneHintWhichReturnsItsButtonWhenEnded) {
    QuestsController::SetData("p", 5);
    Catalogue().Achievements = {Quest("a", "p", 1), Quest("b", "p", 1)};
    QuestsCanvas* w = Open();
    // The hint starts with the opening but is shown only after a delay, which the 0.6 seconds
    // below cover.
    EXPECT_TRUE(w->HintStarted());
    Run(0.6f);
    ASSERT_TRUE(w->HintShown());
    EXPECT_TRUE(QuestsCanvas::TutorialArrowShown());
    EXPECT_TRUE(w->tutorialPanel->activeSelf());
    EXPECT_TRUE(w->arrowRect->gameObject().activeSelf());
    Button* lifted = w->Rows()[0]->claimButton.get();
    // The hint moves the real button onto the panel rather than drawing a copy, so pressing it
    // there still claims its row.
    EXPECT_EQ(lifted->transform().parent(), &w->tutorialPanel->transform());
    EXPECT_EQ(w->Rows()[1]->claimButton->transform().parent(), &w->Rows()[1]->transform()) << "no second hint";

    // The highlighted button's click ends the hint and claims its row.
    lifted->Press();
    EXPECT_FALSE(w->HintShown());
    EXPECT_FALSE(w->tutorialPanel->activeSelf());
    EXPECT_FALSE(w->arrowRect->gameObject().activeSelf());
    // The button has to be back in its row before the shrink ends and the row is removed.
    // Otherwise it would be left behind on the panel.
    EXPECT_EQ(lifted->transform().parent(), &w->Rows()[0]->transform());
    EXPECT_TRUE(Catalogue().Achievements[0].isClaimed());
    Run(0.4f);
    EXPECT_EQ(RowIds(w), std::vector<std::string>{"b"});
    EXPECT_FALSE(w->tutorialPanel->activeSelf()) << "one hint per opening";
}

TEST_F(QuestsWindowTest, ATabChangeEndsTheHintFirstAndANewOpeningShowsNoneOnceShown) {
    QuestsController::SetData("p", 5);
    Catalogue().Achievements = {Quest("a", "p", 1)};
    QuestsCanvas* w = Open();
    Run(0.6f);
    ASSERT_TRUE(w->HintShown());
    // Changing tabs replaces the rows, so the hint must hand its borrowed button back first.
    w->SetTab(1);
    EXPECT_FALSE(w->HintShown());
    EXPECT_FALSE(w->tutorialPanel->activeSelf());
    EXPECT_EQ(w->tutorialPanel->transform().childCount(), 0u) << "no button stranded on the panel";
    w->SetTab(0);
    Run(0.6f);
    EXPECT_FALSE(w->HintShown());
    w->onCloseClick();
    Run(0.4f);

    // This is a new window object, yet the hint stays away, because the flag that it was shown is
    // static.
    w = Open();
    EXPECT_FALSE(w->HintStarted());
}

TEST_F(QuestsWindowTest, TheOpenTabStandsOutFromTheOther) {
    Catalogue().Achievements = {Quest("a", "p", 1)};
    DailyQuestDefiniton daily;
    static_cast<QuestDefiniton&>(daily) = Quest("d1", "p", 1);
    Catalogue().Daily = {daily};
    QuestsCanvas* w = Open();
    ASSERT_EQ(w->tabImages.size(), 2u);
    // A window opens on tab 0, so going to 1 and then back to 0 makes both steps real changes.
    // Brightness is compared as the sum of red, green and blue.
    for (int open : {1, 0}) {
        w->SetTab(open);
        const Color shown = w->tabImages[static_cast<size_t>(open)]->color;
        const Color other = w->tabImages[static_cast<size_t>(1 - open)]->color;
        EXPECT_NE(shown, other) << "tab " << open;
        EXPECT_GT(shown.r + shown.g + shown.b, other.r + other.g + other.b) << "the open tab " << open << " is the brighter";
    }
}

TEST_F(QuestsWindowTest, ClosingOrDestroyingMidAnimationIsHarmless) {
    // Keeps the hint from lifting a claim button during these animations.
    QuestsCanvas::SetTutorialArrowShown(true);
    QuestsController::SetData("p", 5);
    Catalogue().Achievements = {Quest("a", "p", 1), Quest("b", "p", 1)};
    // Closed while the rows still scale in.
    Open()->onCloseClick();
    Run(0.4f);
    EXPECT_EQ(QuestsCanvas::Current(), nullptr);
    // Closed during a claim's shrink: the shrink's end finds no window.
    QuestsCanvas* w = Open();
    Run(0.4f);
    w->Rows()[0]->OnClaimClick();
    // Claim and close fall in the same frame, so the shrink and the closing animation run side by
    // side.
    w->onCloseClick();
    Run(0.5f);
    EXPECT_EQ(QuestsCanvas::Current(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Destroyed without closing (a restart): the game does not stay frozen.
    Time::setTimeScale(0.5f);
    w = Open();
    // The close handler is skipped on purpose: the destroyed window has to give the time scale
    // back by itself, within one frame.
    Destroy(&w->gameObject());
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(QuestsCanvas::Current(), nullptr);
}

TEST_F(QuestsWindowTest, ASecondOpeningWhileOpenReusesTheWindow) {
    Time::setTimeScale(0.5f);
    QuestsCanvas* first = Open();
    EXPECT_EQ(Open(), first);
    first->onCloseClick();
    // Opened again while the first is still closing: the last one out restores the game's scale.
    QuestsCanvas* second = Open();
    // A closing window no longer counts as current, so the click makes a new one while the old one
    // is still animating out.
    EXPECT_NE(second, first);
    Run(0.4f);
    // The first window's end must not restart the game under the second.
    EXPECT_EQ(Time::timeScale(), 0.f);
    second->onCloseClick();
    Run(0.4f);
    // The second window opened while the scale was already 0. Restoring that value would leave the
    // game frozen, so the 0.5 from before the first opening has to be carried across both.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

}  // namespace
