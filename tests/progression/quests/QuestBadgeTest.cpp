/*
 * Changes quest progress and claims, and checks that the controller keeps the badge, its number
 * and the button's shake in step with the achievements ready to claim. Progress goes in through
 * static calls that reach the latest controller, and the results are read from the objects built
 * in SetUp.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "tests/progression/quests/QuestFixture.h"

using namespace engine;

namespace {

// The quests button with its badge and the badge's text, and a controller pointing at the text.
class QuestBadgeTest : public QuestStoreTest {
protected:
    void SetUp() override {
        QuestStoreTest::SetUp();
        button = world.CreateObject("QuestsButton");
        badge = world.CreateObject("Badge", &button->transform());
        GameObject* label = world.CreateObject("Count", &badge->transform());
        text = label->AddComponent<Text>();
        // Hidden at the start, so that a visible badge later can only come from the controller.
        badge->SetActive(false);
        controller = world.CreateObject("Quests")->AddComponent<QuestsController>();
        // The controller is handed only the text, yet the tests expect the badge above it to
        // appear and the button above that to shake, so the nesting matters.
        controller->calloutText.reset(text);
        // The two cash goals give the counts used below: 150 reaches only the first, 250 reaches
        // both. No test here moves shopCount, so the third stays out of the count.
        Catalogue().Achievements = {Quest("a", "cash", 100), Quest("b", "cash", 200), Quest("c", "shopCount", 1)};
    }
    World world;
    GameObject* button = nullptr;
    GameObject* badge = nullptr;
    Text* text = nullptr;
    QuestsController* controller = nullptr;
};

TEST_F(QuestBadgeTest, BadgeFollowsTheClaimableAchievements) {
    EXPECT_EQ(QuestsController::Instance(), controller);
    QuestsController::SetData("cash", 150);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(text->text, "1");
    EXPECT_EQ(controller->currentClaimableCount, 1);
    QuestsController::SetData("cash", 250);
    EXPECT_EQ(text->text, "2");

    // The shake ends with the button upright again.
    world.Run(0.1f);
    // Caught 0.1 s into the shake; by 0.7 s it has to be over.
    EXPECT_NE(button->transform().localRotation(), Quat::identity());
    world.Run(0.6f);
    EXPECT_EQ(button->transform().localRotation(), Quat::identity());

    // The same count changes nothing: no new shake.
    QuestsController::SetData("cash", 260);
    // The same moment at which the earlier shake was visible, so a new one would show here.
    world.Run(0.1f);
    EXPECT_EQ(button->transform().localRotation(), Quat::identity());

    // Claims take quests out of the count; none left hides the badge.
    Catalogue().Achievements[0].setClaimed(true);
    // No frame is stepped after the claim: the count has to be refreshed by setClaimed itself.
    EXPECT_EQ(text->text, "1");
    Catalogue().Achievements[1].setClaimed(true);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(controller->currentClaimableCount, 0);
}

TEST_F(QuestBadgeTest, DailyQuestsAreNotCounted) {
    DailyQuestDefiniton d = Daily("d", 1);
    Catalogue().Daily = {d};
    Catalogue().dailyQuestPerDay = 1;
    QuestsController::ResetDailyQuests();
    // Makes sure the daily quest really is ready to claim; otherwise the zero below would prove
    // nothing.
    EXPECT_EQ(Catalogue().Daily[0].GetState(), QuestState::Claimable);
    EXPECT_EQ(controller->currentClaimableCount, 0);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(QuestBadgeTest, LatestControllerIsTheInstanceAndOpensTheWindow) {
    QuestsController* second = world.CreateObject("Quests2")->AddComponent<QuestsController>();
    EXPECT_EQ(QuestsController::Instance(), second);
    int opened = 0;
    // The handler is static and refers to a local variable, so it must be cleared before the test
    // returns.
    QuestsController::ShowQuestsWindow = [&] { ++opened; };
    second->OnClick();
    QuestsController::ShowQuestsWindow = nullptr;
    // Without a handler a click does nothing, so the count stays at 1.
    second->OnClick();
    EXPECT_EQ(opened, 1);
}

}  // namespace
