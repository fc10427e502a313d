#pragma once
// Process-wide display and application settings: the game writes them, the desktop build reads them.
// Main thread only. Every actual change bumps a revision and calls the listeners, so the renderer can react.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class SettingsChange { Resolution, TargetFrameRate, RunInBackground, MultiTouch, SleepTimeout, QualityLevel };

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static bool fullScreen();
    // Sizes below 1 are refused with a warning.
    static void SetResolution(int width, int height, bool fullscreen);

    // Whether more than one finger is tracked; on the desktop the mouse is always a single touch.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Seconds of no input before the display may dim, or one of the two special values.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);

    using Listener = std::function<void(SettingsChange)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Counts every change of Screen, Application and QualitySettings.
    static int revision();

    // Back to the start-up values of all three classes (listeners stay; each restored value notifies).
    static void RestoreDefaults();
};

class Application {
public:
    // Frames per second the loop aims for; -1 is the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Whether the game keeps running while its window is not focused.
    static bool runInBackground();
    static void SetRunInBackground(bool on);
};

class QualitySettings {
public:
    static const std::vector<std::string>& names();  // "Low", "Medium", "High"
    // Starts at the highest level.
    static int GetQualityLevel();
    // An index outside names() is refused with a warning.
    static void SetQualityLevel(int index);
    static const std::string& currentName();
};

}  // namespace engine
