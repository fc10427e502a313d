#include "HeadlessLoop.h"
#include "../common/ScriptCommands.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Launcher.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
constexpr size_t kLongestFramesKept = 5;
}

HeadlessResult HeadlessLoop::Run() {
    HeadlessResult r;
    auto wallStart = std::chrono::steady_clock::now();
    const float dt = static_cast<float>(1.0 / options_.fps);
    const long long total = static_cast<long long>(options_.seconds * options_.fps + 0.5);
    bool quit = false;
    for (long long i = 0; i < total && !quit; ++i) {
        double now = i / options_.fps;
        if (options_.script) {
            for (auto& c : options_.script->TakeDue(now)) {
                dispatch(c, r);
                if (r.quitByScript) { quit = true; break; }
            }
            if (quit) break;
        }
        // A paused app runs no frames, but its wall clock goes on.
        if (!paused_) {
            const auto before = std::chrono::steady_clock::now();
            world_.Step(dt);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            keepIfLongest(r.longestFrames, {r.frames, now, ms});
            ++r.frames;
        }
        if (auto* clock = Launcher::SimulatedClock()) clock->Advance(TimeSpan::FromSeconds(dt));
        r.simulatedSeconds = (i + 1) / options_.fps;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

void HeadlessLoop::keepIfLongest(std::vector<FrameTime>& longest, FrameTime t) {
    if (longest.size() == kLongestFramesKept && t.ms <= longest.back().ms) return;
    auto at = std::find_if(longest.begin(), longest.end(), [&t](const FrameTime& o) { return t.ms > o.ms; });
    longest.insert(at, t);
    if (longest.size() > kLongestFramesKept) longest.pop_back();
}

void HeadlessLoop::dispatch(const ScriptCommand& c, HeadlessResult& r) {
    ScriptState state{paused_, false};
    if (DispatchScriptCommand(world_, c, state)) {
        paused_ = state.paused;
        r.quitByScript = r.quitByScript || state.quit;
    } else if (c.name == "screenshot") {
        // The same script drives the window, which takes the picture; here there is nothing to draw.
    } else {
        Log::Warning("[HEADLESS] script line " + std::to_string(c.line) + ": '" + c.name + "' has no input to go to");
    }
}

std::string HeadlessLoop::SummaryText(const HeadlessResult& r) const {
    std::ostringstream out;
    out << "frames: " << r.frames << "\n";
    out << "simulated seconds: " << Format::ToText(r.simulatedSeconds) << "\n";
    out << "wall seconds: " << Format::FormatFixed(r.wallSeconds, 3) << "\n";
    out << "longest frames (ms at simulated second):";
    for (const FrameTime& f : r.longestFrames)
        out << " " << Format::FormatFixed(f.ms, 2) << "@" << Format::FormatFixed(f.simulatedSeconds, 2);
    out << "\n";
    for (auto& [k, v] : world_.SummaryValues()) out << k << ": " << v << "\n";
    return out.str();
}

bool HeadlessLoop::WriteSummaryJson(const HeadlessResult& r, std::string& error) const {
    if (options_.summaryJson.empty()) return true;
    nlohmann::ordered_json j;
    j["frames"] = r.frames;
    j["simulatedSeconds"] = r.simulatedSeconds;
    j["wallSeconds"] = r.wallSeconds;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (auto& [k, v] : world_.SummaryValues()) values[k] = v;
    j["values"] = values;
    std::ofstream f(options_.summaryJson);
    if (!f) {
        error = options_.summaryJson + ": cannot be written";
        return false;
    }
    f << j.dump(2) << "\n";
    return static_cast<bool>(f);
}
