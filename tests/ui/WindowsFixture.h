#pragma once
// A started game manager over three test floors, with the game's own window templates copied into the
// test's resources, and taps at canvas points (the headless screen is the canvas's reference size).
#include <fstream>
#include <sstream>
#include <string>

#include "platform/input/Input.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "tests/core/floors/FloorsFixture.h"
#include "ui/common/OpenWindows.h"
#include "core/gamemanager/WindowAds.h"

namespace windows_test {

class WindowsTest : public floors_test::FloorsTest {
protected:
    WindowsTest() {
        engine::Screen::RestoreDefaults();
        for (const char* path : {"QuestsCanvas", "UI/QuestItem", "UI/DailyQuestItem", "FloorControllerCanvas",
                                 "SettingsPopup", "MessageCanvas"})
            CopyResource(path);
        WindowAds::observer = [this](bool on, float delay) { adSwitches.push_back({on, delay}); };
    }
    ~WindowsTest() override {
        WindowAds::observer = nullptr;
        engine::Time::setTimeScale(1);
    }
    void CopyResource(const std::string& path) {
        std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/resources/" + path + ".json");
        std::stringstream text;
        text << in.rdbuf();
        resources.Write(path, text.str());
    }
    void Tap(engine::Vec2 p) {
        engine::InputFeed::PointerDown(p);
        Step();
        engine::InputFeed::PointerUp(p);
        Step();
    }
    struct AdSwitch {
        bool on;
        float delay;
        bool operator==(const AdSwitch&) const = default;
    };
    std::vector<AdSwitch> adSwitches;
};

}  // namespace windows_test
