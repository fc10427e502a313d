// The game scene's four reward prompts as authored, pressed where a player presses them (the points of
// tests/app/screen-points.md): every button of every prompt gives its answer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "platform/runtime/Screen.h"
#include "store/ads/AdsStoreFixture.h"

using namespace engine;
using namespace ads_store_test;

namespace {

constexpr Vec2 kClaim{540, 740};
constexpr Vec2 kNoThanks{540, 580};
constexpr Vec2 kClose{910, 1350};
constexpr Vec2 kBackground{540, 1700};

class PromptButtonsTest : public AdsStoreTest {
protected:
    void SetUp() override {
        Screen::RestoreDefaults();
        Start(OpenPacing());
        // The prompt canvas of the game scene, alone in a scene of its own.
        std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/scenes/Game.json");
        const nlohmann::json game = nlohmann::json::parse(in);
        nlohmann::json scene = {{"objects", nlohmann::json::array()}};
        for (const auto& o : game["objects"])
            if (o.value("id", "") == "promptCanvas") scene["objects"].push_back(o);
        ASSERT_EQ(scene["objects"].size(), 1u);
        resources.WriteScene("Prompts", scene.dump());
        world.scenes().SetBuildList({"Boot", "Game", "Prompts"});
        world.scenes().LoadSceneNow("Prompts");
        Step();
    }
    RewardedPopup* Prompt(const std::string& name) {
        for (RewardedPopup* p : world.FindObjectsOfType<RewardedPopup>(true))
            if (p->gameObject().name() == name) return p;
        return nullptr;
    }
    void Tap(Vec2 p) {
        InputFeed::PointerDown(p);
        Step();
        InputFeed::PointerUp(p);
        Step();
    }
};

TEST_F(PromptButtonsTest, EveryButtonOfEveryPromptAnswers) {
    struct Press {
        const char* what;
        bool freeClaim;
        Vec2 at;
        float after;   // seconds from the opening to the press
        bool watch;    // the press asks for an ad, which is watched
        int code;
    };
    // The close button goes for good once a prompt that is not a free claim has shown: it is pressed first.
    const Press presses[] = {
        {"close", true, kClose, 0.6f, false, -1},
        {"no thanks", false, kNoThanks, 1.8f, false, -1},
        {"claim through an ad", false, kClaim, 0.6f, true, 1},
        {"free claim", true, kClaim, 0.6f, false, 1},
        {"background", false, kBackground, 0.6f, false, -1},
        {"background on a free claim", true, kBackground, 0.6f, false, -1},
    };
    for (const char* name : {"WelcomeBackPopup", "MoneyBagPopup", "BonusEventMoneyPopup", "HireMeWorkerPopup"}) {
        RewardedPopup* prompt = Prompt(name);
        ASSERT_NE(prompt, nullptr) << name;
        for (const Press& p : presses) {
            Answers a;
            prompt->showClass(100, "test_rewarded", nullptr, p.freeClaim, a.Callback(), false, std::nullopt);
            Run(p.after);
            Tap(p.at);
            if (p.watch) {
                ASSERT_FALSE(ads->rewardedPlacements.empty()) << name << ", " << p.what;
                ads->EndRewarded(true);
            }
            Run(0.7f);
            // The bonus event's free claim is locked against the background; every other press answers.
            const bool ignored = prompt->_lockIfFreeClaim && p.freeClaim && p.at == kBackground;
            if (ignored) {
                EXPECT_TRUE(a.heard.empty()) << name << ", " << p.what;
                prompt->OnNoThanksButtonClick();
                Run(0.7f);
                continue;
            }
            EXPECT_EQ(a.heard, std::vector<int>{p.code}) << name << ", " << p.what;
            EXPECT_FALSE(prompt->isOpen()) << name << ", " << p.what;
            ads->rewardedPlacements.clear();
        }
    }
}

TEST_F(PromptButtonsTest, NoThanksTakesNoPressBeforeItShows) {
    RewardedPopup* prompt = Prompt("WelcomeBackPopup");
    ASSERT_NE(prompt, nullptr);
    Answers a;
    prompt->showClass(100, "welcome_back_rewarded", nullptr, false, a.Callback(), false, std::nullopt);
    Run(0.6f);
    Tap(kNoThanks);
    Run(0.7f);
    EXPECT_TRUE(a.heard.empty()) << "hidden for its first second";
    Run(1.f);
    Tap(kNoThanks);
    Run(0.7f);
    EXPECT_EQ(a.heard, std::vector<int>{-1});
}

}  // namespace
