/*
 * Opens the settings window through the game manager, flips its switches and reads the result back
 * from the stored preferences, the sound state and the on and off images. The last test covers the
 * toast messages, which stack on one shared canvas. The fixture first lets the start-up cover go
 * and clears the recorded ad switches, so a test sees only those that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/PelkSounds.h"
#include "core/gamemanager/CurrentGame.h"
#include "tests/ui/WindowsFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/hud/MessageCanvas.h"
#include "ui/settings/SettingsPopup.h"

using namespace engine;

namespace {

constexpr Vec2 kMusicSwitch{740, 1160};

class SettingsPopupTest : public windows_test::WindowsTest {
protected:
    void SetUp() override {
        Start();
        Run(0.7f);  // the start-up cover goes first
        adSwitches.clear();
    }
    // Gives null when no window of that name exists after the click.
    SettingsPopup* Open() {
        gm->OnSettingsClick();
        auto* go = world.Find("SettingsPopup");
        return go ? go->GetComponent<SettingsPopup>() : nullptr;
    }
};

TEST_F(SettingsPopupTest, EachSwitchFlipsItsStoredSettingAndIsReadBackOnTheNextOpening) {
    // Pointers to members let one loop run the same steps on three switches that differ only in
    // handler, images and key.
    struct Case {
        const char* key;
        void (SettingsPopup::*click)();
        Ref<GameObject> SettingsPopup::*on;
        Ref<GameObject> SettingsPopup::*off;
    };
    const std::vector<Case> cases = {
        {"musicState", &SettingsPopup::onMusicClick, &SettingsPopup::musicOnImage, &SettingsPopup::musicOffImage},
        {"fxState", &SettingsPopup::onSoundClick, &SettingsPopup::soundOnImage, &SettingsPopup::soundOffImage},
        {"hapticState", &SettingsPopup::onVibrateClick, &SettingsPopup::vibrateOnImage, &SettingsPopup::vibrateOffImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SettingsPopup* p = Open();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE((p->*c.on)->activeSelf());
        EXPECT_FALSE((p->*c.off)->activeSelf());
        (p->*c.click)();
        // The default of -1 tells a setting that was not stored from one stored as 0.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
        EXPECT_FALSE((p->*c.on)->activeSelf());
        EXPECT_TRUE((p->*c.off)->activeSelf());
        p->hideClass();
        Run(0.4f);
        EXPECT_EQ(world.Find("SettingsPopup"), nullptr);
        // The earlier window is gone by now, so the off image can only come from the stored value.
        p = Open();
        EXPECT_TRUE((p->*c.off)->activeSelf());
        (p->*c.click)();
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
        p->hideClass();
        Run(0.4f);
    }
}

TEST_F(SettingsPopupTest, TheMusicSwitchAnswersAtItsScreenPointAndLeavesTheGameRunning) {
    SettingsPopup* p = Open();
    EXPECT_EQ(ui::OpenWindows::Names(), std::vector<std::string>{"SettingsPopup"});
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(adSwitches.empty());
    Run(0.4f);
    Tap(kMusicSwitch);
    EXPECT_FALSE(PelkSounds::musicState());
    EXPECT_TRUE(p->musicOffImage->activeSelf());
    EXPECT_TRUE(p->noAdsButtonObject->activeSelf());
    p->OnNoAdsClick();
    // The second press reaches a window that is already closing, and the list of open windows must
    // still end up empty.
    p->OnNoAdsClick();
    Run(0.4f);
    EXPECT_TRUE(ui::OpenWindows::Names().empty());
}

TEST_F(SettingsPopupTest, ToastsStackAndGoTogetherAfterTheLastOnesDuration) {
    MessageCanvas::show("one", 2);
    MessageCanvas* canvas = MessageCanvas::instance();
    ASSERT_NE(canvas, nullptr);
    Run(0.1f);
    MessageCanvas::show("two", 2);
    Run(0.1f);
    MessageCanvas::show("three", 2);
    EXPECT_EQ(MessageCanvas::instance(), canvas);
    Run(0.5f);
    std::vector<float> ys;
    std::vector<std::string> texts;
    for (Transform* t : canvas->transform().children()) {
        ys.push_back(t->gameObject().GetComponent<RectTransform>()->anchoredPosition().y);
        texts.push_back(t->GetChild(0)->gameObject().GetComponent<Text>()->text);
    }
    // The newest toast is the first child and sits at -100, and each older one is 150 lower: the
    // oldest of three is at -100 - 2 * 150 = -400.
    EXPECT_EQ(texts, (std::vector<std::string>{"three", "two", "one"}));
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_NEAR(ys[0], -100, 0.01f);
    EXPECT_NEAR(ys[1], -250, 0.01f);
    EXPECT_NEAR(ys[2], -400, 0.01f);
    // With the 0.5 seconds already run, this is 2.8 seconds after the third toast and 3.0 after
    // the first, which must not have taken the canvas away with it.
    Run(2.3f);
    EXPECT_NE(MessageCanvas::instance(), nullptr) << "still up 2.8 s after the third";
    Run(0.3f);  // past 3 s after the third
    EXPECT_EQ(MessageCanvas::instance(), nullptr);
    EXPECT_EQ(world.Find("MessageCanvas"), nullptr);
}

}  // namespace
