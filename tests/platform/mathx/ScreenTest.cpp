/*
 * Exercises the static screen, application and quality settings through their setters, and watches
 * the effect in the getters, the listeners, the revision counter and the log. A real change calls
 * the listeners and raises the revision by one, while a repeated or refused value leaves the
 * revision alone. Because the settings outlive a single test, the fixture restores the defaults on
 * both sides of each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"

using namespace engine;

namespace {
class ScreenSettings : public ::testing::Test {
protected:
    void SetUp() override { Screen::RestoreDefaults(); }
    void TearDown() override { Screen::RestoreDefaults(); }
};
}  // namespace

TEST_F(ScreenSettings, StartUpValues) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_TRUE(Screen::multiTouchEnabled());
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::runInBackground());
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // The level is an index into names(), so 2 is the third entry, "High".
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::currentName(), "High");
}

TEST_F(ScreenSettings, ChangesNotifyOnceAndOnlyWhenTheValueChanges) {
    std::vector<SettingsChange> seen;
    // The callback holds a reference to the local vector, so it has to be removed before the test
    // returns.
    int id = Screen::AddListener([&](SettingsChange c) { seen.push_back(c); });
    // Only the difference is checked later, so the counter may start at any number.
    int before = Screen::revision();

    Screen::SetResolution(720, 1280, true);
    Screen::SetResolution(720, 1280, true);  // same again: nothing
    Application::SetTargetFrameRate(60);
    Application::SetTargetFrameRate(60);
    Application::SetRunInBackground(true);
    Screen::SetMultiTouchEnabled(false);
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    QualitySettings::SetQualityLevel(0);

    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::runInBackground());
    EXPECT_FALSE(Screen::multiTouchEnabled());
    EXPECT_EQ(QualitySettings::currentName(), "Low");
    EXPECT_EQ(seen, (std::vector<SettingsChange>{SettingsChange::Resolution, SettingsChange::TargetFrameRate,
                                                 SettingsChange::RunInBackground, SettingsChange::MultiTouch,
                                                 SettingsChange::SleepTimeout, SettingsChange::QualityLevel}));
    // Eight setter calls were made and two of them repeated the current value, which leaves six
    // changes.
    EXPECT_EQ(Screen::revision(), before + 6);

    Screen::RemoveListener(id);
    // This is a real change, so the count staying at 6 shows that the removed listener is no
    // longer called.
    Screen::SetResolution(100, 100, false);
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(ScreenSettings, BadValuesAreRefusedWithAWarning) {
    LogCapture log;
    int before = Screen::revision();
    // One bad side refuses the whole pair: the valid 1280 here and the valid 720 in the next call
    // are not taken over either.
    Screen::SetResolution(0, 1280, false);
    Screen::SetResolution(720, -5, false);
    // With three levels the valid indexes are 0 to 2, so 3 and -1 are the nearest values outside
    // on each side.
    QualitySettings::SetQualityLevel(3);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Screen::revision(), before);
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.containsSubstring("no level 3"));
}

TEST_F(ScreenSettings, ListenerMayRemoveItselfWhileNotified) {
    int calls = 0, other = 0, selfId = 0;
    // selfId is captured by reference because the id is known only once AddListener has returned,
    // after the lambda was made.
    selfId = Screen::AddListener([&](SettingsChange) { ++calls; Screen::RemoveListener(selfId); });
    int otherId = Screen::AddListener([&](SettingsChange) { ++other; });
    Application::SetTargetFrameRate(30);
    Application::SetTargetFrameRate(45);
    EXPECT_EQ(calls, 1);
    // The second listener must hear both changes, including the one during which the first removed
    // itself from the list.
    EXPECT_EQ(other, 2);
    Screen::RemoveListener(otherId);
}
