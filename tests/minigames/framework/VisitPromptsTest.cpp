// The mall's reward prompts and a mini-game visit: a prompt that comes during the visit waits until the
// mall shows again, and prompts that come together open one at a time, a moment apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/gamemanager/PromptQueue.h"
#include "core/wallet/IRewardedOffer.h"
#include "tests/minigames/framework/VisitFixture.h"

using namespace engine;
using minigames_test::VisitTest;

namespace {

// Records what opens on it and waits for the test's answer.
struct RecordedPrompt : Component, IRewardedOffer {
    std::vector<std::string> shown;
    std::function<void(int)> open;
    void ShowOffer(int, const std::string& placement, bool, bool, std::function<void(bool)> answer) override {
        ShowPrompt(0, placement, nullptr, false, [answer](int code) { if (answer) answer(code > 0); }, true, std::nullopt);
    }
    void ShowPrompt(int, const std::string& placement, const IPromptCollectible*, bool, std::function<void(int)> answer,
                    bool, std::optional<Vec3>) override {
        if (open) std::exchange(open, nullptr)(0);
        shown.push_back(placement);
        open = std::move(answer);
    }
    bool IsShowing() const override { return open != nullptr; }
    void Answer(int code) {
        ASSERT_TRUE(open) << "no prompt is open";
        std::exchange(open, nullptr)(code);
    }
};

class VisitPromptsTest : public VisitTest {
protected:
    void StartWithPrompt() {
        StartVisits();
        // In the game scene, beside the game manager: the visit unloads only the floor.
        GameObject* o = world.CreateObject("BonusPrompt", nullptr, gm->gameObject().scene());
        prompt = o->AddComponent<RecordedPrompt>();
        gm->_bonusEventMoneyPopup.reset(o);
    }
    RecordedPrompt* prompt = nullptr;
};

TEST_F(VisitPromptsTest, BonusesThatEndDuringAVisitWaitForTheMallAndOpenOneAtATime) {
    StartWithPrompt();
    Enter();
    gm->ActivateCustomerRush(1.f);
    gm->ActivateVIPDay(1.5f);
    Run(3.f);  // both boosts over, the game still running
    EXPECT_TRUE(prompt->shown.empty()) << "a prompt opened over the running game";
    EXPECT_EQ(gm->MallPrompts().waiting(), 2u);

    MinigamesManager::Stop();
    RunToIdle();  // the mall shows again
    EXPECT_TRUE(prompt->shown.empty()) << "opened under the fade";
    Run(PromptQueue::Gap);
    ASSERT_EQ(prompt->shown, std::vector<std::string>{"rush_income_rewarded"});

    prompt->Answer(-1);
    Run(PromptQueue::Gap - 0.1f);
    EXPECT_EQ(prompt->shown.size(), 1u) << "the second opened straight after the first";
    Run(0.2f);
    EXPECT_EQ(prompt->shown, (std::vector<std::string>{"rush_income_rewarded", "vip_income_rewarded"}));
    prompt->Answer(1);
    EXPECT_FALSE(gm->MallPrompts().showing());
}

// A visit that ends without its exit (the game scene restarting) does not keep the prompts held.
TEST_F(VisitPromptsTest, AVisitCutShortLetsTheWaitingPromptOpen) {
    StartWithPrompt();
    Enter();
    gm->ActivateCustomerRush(0.5f);
    Run(1.f);
    EXPECT_TRUE(prompt->shown.empty());
    Destroy(&manager->gameObject());
    Run(PromptQueue::Gap + 0.1f);
    EXPECT_EQ(prompt->shown, std::vector<std::string>{"rush_income_rewarded"});
}

}  // namespace
