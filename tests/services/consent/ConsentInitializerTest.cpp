#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "services/consent/ConsentInitializer.h"
#include "services/consent/PrePermissionPopup.h"
#include "services/core/CoreTestModules.h"
#include "services/core/PelkCore.h"
#include "services/core/ServicesTestSupport.h"

using namespace engine;
using namespace pelk;
using namespace services_test;

namespace {

const DateTime kMarch10(2024, 3, 10, 18, 30, 0, DateTimeKind::Local);
constexpr float kDt = 0.01f;

const char* kPopupTemplate = R"({"name": "PrePermissionPopup",
  "components": [{"type": "PrePermissionPopup", "_animParent": "anim", "_noButton": "no", "_yesButton": "yes",
                  "_text": "text", "_openAnim": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
                  "_closeAnim": {"keys": [[0, 1, -1, -1], [1, 0, -1, -1]]}}],
  "children": [{"name": "Anim", "id": "anim", "children": [
      {"name": "No", "id": "no"}, {"name": "Yes", "id": "yes"}, {"name": "Text", "id": "text"}]}]})";

enum class Answer { None, No, Yes };

class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        RemoteConfigBackend::DefaultSettings() = {};
        clock = std::make_shared<ManualClock>(kMarch10, TimeSpan::FromHours(1));
        Clock::SetCurrent(clock);
        SetSwitch(true);
        res.Write("Popups/PrePermissionPopup", kPopupTemplate);
        res.Write("Initializers/ConsentInitializer",
                  R"({"components": [{"type": "ConsentInitializer", "_prePopupTemplate": "res:Popups/PrePermissionPopup"}]})");
        res.Write("Initializers/GA",
                  ModuleTemplate("ScriptedModule", "GameAnalyticsWrapper", R"(["ConsentInitializer"])", true));
    }
    void TearDown() override {
        world.reset();
        Clock::SetCurrent(nullptr);
        PlayerPrefs::SetStore(nullptr);
    }
    void SetSwitch(bool on) {
        res.Write("PelkConfigs/AppConfiguration", std::string(R"({"type": "PelkAppConfiguration", "_showPrePermissionPopup": )") +
                                                      (on ? "true" : "false") + "}");
    }
    ConsentInitializer* Launch(DateTime localNow) {
        world.reset();
        clock->Set(localNow);
        world = std::make_unique<World>();
        world->CreateObject("PelkCore")->AddComponent<PelkCore>();
        return dynamic_cast<ConsentInitializer*>(PelkCore::ConsentManager());
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world->Step(kDt);
    }
    // Runs the popup through to the answer; false when it never became answerable.
    bool AnswerPopup(ConsentInitializer& consent, Answer answer) {
        Run(1.3f);
        PrePermissionPopup* popup = consent.OpenPopup();
        if (!popup || !popup->ButtonsInteractable()) return false;
        if (answer == Answer::No) popup->PressNo();
        if (answer == Answer::Yes) popup->PressYes();
        Run(0.3f);
        return true;
    }

    TempResources res;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<World> world;
};

struct LaunchStep {
    const char* what;
    DateTime when;  // local
    bool shown;
    Answer answer;
    int countAfter;
};

}  // namespace

TEST_F(ConsentTest, ThePopupShowsAtMostTwiceNeverTwiceOnOneDayOfTheMonthAndNeverAfterYes) {
    const std::vector<std::pair<const char*, std::vector<LaunchStep>>> stories = {
        {"refusals",
         {{"first launch", kMarch10, true, Answer::No, 1},
          {"same day, later", kMarch10.AddHours(3), false, Answer::None, 1},
          {"next day", kMarch10.AddDays(1), true, Answer::No, 2},
          {"a third day", kMarch10.AddDays(5), false, Answer::None, 2}}},
        {"acceptance",
         {{"first launch", kMarch10, true, Answer::Yes, 1},
          {"next day", kMarch10.AddDays(1), false, Answer::None, 1}}},
        {"a month later",
         {{"first launch", kMarch10, true, Answer::No, 1},
          {"same day of the next month", kMarch10.AddMonths(1), false, Answer::None, 1},
          {"the day after that", kMarch10.AddMonths(1).AddDays(1), true, Answer::No, 2}}},
    };
    for (const auto& [story, steps] : stories) {
        PlayerPrefs::SetStore(nullptr);
        for (const auto& s : steps) {
            LogCapture log;
            ConsentInitializer* consent = Launch(s.when);
            ASSERT_NE(consent, nullptr);
            const std::string where = std::string(story) + ", " + s.what;
            EXPECT_EQ(consent->OpenPopup() != nullptr, s.shown) << where;
            if (s.shown) {
                EXPECT_FALSE(consent->IsInitalized()) << where;
                EXPECT_EQ(consent->ATTStatus(), ATTResponseStatus::Authorized) << where;
                EXPECT_TRUE(AnswerPopup(*consent, s.answer)) << where;
                EXPECT_TRUE(log.contains(s.answer == Answer::Yes ? "[CONSENT] OPT-IN" : "[CONSENT] OPT-OUT")) << where;
                EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupAcceptKey), s.answer == Answer::Yes ? 1 : 0);
                EXPECT_EQ(consent->OpenPopup(), nullptr) << where;
            }
            EXPECT_TRUE(consent->IsInitalized()) << where;
            EXPECT_EQ(consent->ATTStatus(), ATTResponseStatus::Incompatible) << where;
            EXPECT_FALSE(TrackingConsentGranted(consent)) << where;
            EXPECT_TRUE(PelkCore::Instance()->IsModuleFinalized(PelkModuleKey::GameAnalyticsWrapper)) << where;
            EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupShowCountKey), s.countAfter) << where;
        }
    }
}

TEST_F(ConsentTest, ThePopupOpensAfterOneRealSecondWithTheGameFrozenAndRestoresTheTimeScale) {
    LogCapture log;
    ConsentInitializer* consent = Launch(kMarch10);
    Time::setTimeScale(0.5f);
    EXPECT_EQ(LinesStartingWith(log, "[PELK][CONSENT]"),
              (std::vector<std::string>{"[PELK][CONSENT] Checking consent. isPrePopupAccepted: 0",
                                        "[PELK][CONSENT] Checking show count. count: 0, max: 2"}));
    EXPECT_TRUE(log.contains("[CONSENT] waiting 1 seconds for prepopup."));
    EXPECT_EQ(PlayerPrefs::GetString(ConsentInitializer::PrePopupShowDateKey), "03/10/2024 18:30:00");
    PrePermissionPopup* popup = consent->OpenPopup();
    ASSERT_NE(popup, nullptr);
    Transform* anim = popup->_animParent.get();
    Ref<Transform> animRef(anim);
    EXPECT_EQ(anim->localScale(), (Vec3{0, 0, 0}));

    Run(0.95f);
    EXPECT_FALSE(log.contains("[PELK][CONSENT] Opening pre-permission popup."));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Run(0.1f);
    EXPECT_TRUE(log.contains("[PELK][CONSENT] Opening pre-permission popup."));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_FALSE(popup->ButtonsInteractable());
    popup->PressYes();  // not bound yet: ignored
    EXPECT_FALSE(consent->IsInitalized());

    Run(0.12f);  // halfway through the 0.25 s open animation, in real time while frozen
    EXPECT_GT(anim->localScale().x, 0.2f);
    EXPECT_LT(anim->localScale().x, 0.8f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(anim->localScale().x, 1.f);
    EXPECT_TRUE(popup->ButtonsInteractable());
    EXPECT_EQ(log.count("Callback called"), 1);

    popup->PressNo();
    EXPECT_FALSE(popup->ButtonsInteractable());
    EXPECT_FALSE(consent->IsInitalized());  // the close animation plays first (0.165 s)
    Run(0.1f);
    EXPECT_FALSE(consent->IsInitalized());
    EXPECT_LT(anim->localScale().x, 1.f);
    Run(0.1f);
    EXPECT_TRUE(consent->IsInitalized());
    EXPECT_EQ(animRef.get(), nullptr);  // the popup removed itself once closed
    EXPECT_EQ(log.count("Callback called"), 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    world->Step(kDt);
    EXPECT_EQ(consent->OpenPopup(), nullptr);
    EXPECT_EQ(world->Find("PrePermissionPopup"), nullptr);
}

TEST_F(ConsentTest, WithoutTheSwitchOrTheConfigurationThePopupNeverShows) {
    for (bool removeConfig : {false, true}) {
        PlayerPrefs::SetStore(nullptr);
        if (removeConfig) res.Remove("PelkConfigs/AppConfiguration");
        else SetSwitch(false);
        LogCapture log;
        ConsentInitializer* consent = Launch(kMarch10);
        EXPECT_TRUE(consent->IsInitalized());
        EXPECT_EQ(consent->OpenPopup(), nullptr);
        EXPECT_FALSE(log.containsSubstring("Checking show count"));
        EXPECT_FALSE(PlayerPrefs::HasKey(ConsentInitializer::PrePopupShowCountKey));
    }
}

TEST_F(ConsentTest, ACorruptedShowDateWarnsAndShowsThePopupAgain) {
    PlayerPrefs::SetInt(ConsentInitializer::PrePopupShowCountKey, 1);
    PlayerPrefs::SetString(ConsentInitializer::PrePopupShowDateKey, "the tenth");
    LogCapture log;
    ConsentInitializer* consent = Launch(kMarch10);
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, "[PELK][CONSENT] Saved date for the pre permission popup is corrupted."));
    EXPECT_NE(consent->OpenPopup(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetString(ConsentInitializer::PrePopupShowDateKey), "03/10/2024 18:30:00");
    EXPECT_EQ(PlayerPrefs::GetInt(ConsentInitializer::PrePopupShowCountKey), 2);
}

TEST_F(ConsentTest, TheRemoteContentReplacesTheTextOnceRemoteConfigurationIsReady) {
    ASSERT_EQ(RemoteConfigBackend::ConfigureFromJson(R"({"PrePermissionContent": "Allow tracking?"})"), "");
    res.Write("Initializers/Firebase", ModuleTemplate("ScriptedModule", "FirebaseWrapper", "[]", true));
    res.Write("Initializers/RemoteConfigManager", R"({"components": [{"type": "RemoteConfigManager"}]})");
    ConsentInitializer* consent = Launch(kMarch10);
    ASSERT_NE(consent->OpenPopup(), nullptr);
    Run(1.05f);  // remote configuration has activated by now
    ASSERT_TRUE(PelkCore::RemoteConfigManager()->IsInitalized());
    EXPECT_EQ(consent->OpenPopup()->ContentText(), "Allow tracking?");
    RemoteConfigBackend::DefaultSettings() = {};
}
