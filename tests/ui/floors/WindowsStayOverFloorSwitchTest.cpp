// Windows opened on one floor stay open across a floor switch: they belong to the game manager's scene,
// not to the floor that was active when they opened.
#include <gtest/gtest.h>

#include "tests/ui/WindowsFixture.h"
#include "ui/hud/MessageCanvas.h"
#include "ui/quests/QuestsCanvas.h"
#include "ui/settings/SettingsPopup.h"

using namespace engine;

namespace {

class WindowsOverFloorSwitchTest : public windows_test::WindowsTest {};

TEST_F(WindowsOverFloorSwitchTest, QuestsSettingsAndToastsSurviveTheSwitch) {
    Start({{"DefaultSpawnIndex", "0"}});
    ASSERT_EQ(world.scenes().GetActiveScene()->name(), "FloorA");
    Ref<QuestsCanvas> quests(QuestsCanvas::show());
    Ref<SettingsPopup> settings(SettingsPopup::show());
    MessageCanvas::show("hello", 30);
    Ref<MessageCanvas> toast(MessageCanvas::instance());
    ASSERT_TRUE(quests && settings && toast);
    for (Component* window : {static_cast<Component*>(quests.get()), static_cast<Component*>(settings.get()),
                              static_cast<Component*>(toast.get())})
        EXPECT_EQ(window->gameObject().scene(), gm->gameObject().scene()) << window->gameObject().name();

    ASSERT_TRUE(gm->SwitchFloor(1, 1, [] {}));
    Run(0.3f);
    ASSERT_EQ(world.scenes().GetActiveScene()->name(), "FloorB");
    EXPECT_TRUE(quests) << "the quests window went with floor 0";
    EXPECT_TRUE(settings) << "the settings window went with floor 0";
    EXPECT_TRUE(toast) << "the toast went with floor 0";
}

}  // namespace
