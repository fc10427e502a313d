#pragma once
// The headless run: the world at a fixed step, as fast as it goes, fed by a timed input script.
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "TutorialAutopilot.h"
#include "platform/runtime/InputScript.h"

namespace engine {
class World;
}

struct HeadlessOptions {
    double seconds = 10;
    double fps = 60;
    std::optional<engine::InputScript> script;
    std::string summaryJson;
};

// A frame's wall time, for finding the hitches (a floor load, a switch).
struct FrameTime {
    int frame = 0;
    double simulatedSeconds = 0;
    double ms = 0;
};

struct HeadlessResult {
    int frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    bool quitByScript = false;
    std::vector<FrameTime> longestFrames;  // the slowest few, slowest first (wall time: printed, not in the JSON)
};

class HeadlessLoop {
public:
    HeadlessLoop(engine::World& world, HeadlessOptions options) : world_(world), options_(std::move(options)) {}
    HeadlessResult Run();
    // Plain-text summary for stdout, and the JSON file when asked for.
    std::string SummaryText(const HeadlessResult& r) const;
    bool WriteSummaryJson(const HeadlessResult& r, std::string& error) const;
    bool WriteSummaryJsonTo(const std::string& path, const HeadlessResult& r, std::string& error) const;

private:
    void dispatch(const engine::ScriptCommand& c, HeadlessResult& r);
    static void keepIfLongest(std::vector<FrameTime>& longest, FrameTime t);
    // The script's own clock: it stands still while a wait_for holds.
    bool ScriptHeld();
    engine::World& world_;
    HeadlessOptions options_;
    bool paused_ = false;
    bool followTutorial_ = false;
    TutorialAutopilot autopilot_;
    double scriptTime_ = 0;
    std::optional<std::pair<std::string, std::string>> waitFor_;
};
