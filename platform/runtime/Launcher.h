#pragma once
// Process set-up shared by the desktop and headless executables: data directory, log file, preferences,
// layer table, wall clock and random seed; then the first scene of the build list.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class World;
class ManualClock;

struct LaunchOptions {
    std::string dataDir;          // empty: $XDG_DATA_HOME/gorvenna or ~/.local/share/gorvenna
    std::string assetsDir;        // empty: the source tree's assets/
    std::optional<int> seed;      // empty: seeded from the system
    std::string now;              // ISO-8601 start of a simulated wall clock; empty: the real clock
    bool simulatedClock = false;  // a clock that advances only with simulated time (headless)
    std::optional<std::string> openedFromNotification;  // the notification data the app was opened from
    std::string firstScene;       // a scene of the build list to start in; empty: build index 0 (the boot)
};

class Launcher {
public:
    // Returns an error text, or nothing when the process is ready.
    static std::optional<std::string> Prepare(const LaunchOptions& options);
    static const std::filesystem::path& DataDir();
    // The simulated wall clock, when Prepare made one.
    static ManualClock* SimulatedClock();
    // Loads the chosen first scene (build index 0 unless told otherwise). False when it cannot be loaded.
    static bool LoadFirstScene(World& world);
    // Tells the game it quits, then saves the preferences. Returns the line to exit with when that last
    // save failed: the session's progress is lost then, and the caller must not report success.
    static std::optional<std::string> Shutdown(World& world);
};

}  // namespace engine
