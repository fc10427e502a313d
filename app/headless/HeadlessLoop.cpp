/*
 * Steps the world through a set number of equal frames, letting script commands that have come due
 * act before each one, and gathers counts and timings in a HeadlessResult. Run lets ScriptHeld
 * decide whether a wait_for still blocks the script, then hands commands to dispatch, which sets
 * the pause, wait and autopilot state that the rest of the pass reads. The summary methods combine
 * the result they are given with the world's values at the moment of the call.
 */
#include "HeadlessLoop.h"
#include "../common/ScriptCommands.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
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
    // Adding 0.5 before the cut rounds to the nearest frame: 0.33 s at 60 fps is 19.8, which gives
    // 20 frames.
    const long long total = static_cast<long long>(options_.seconds * options_.fps + 0.5);
    bool quit = false;
    // Time spent under waits, taken off the script clock so that it resumes where it stopped: at
    // 60 fps, a wait met at 1 s and held for 30 frames leaves the clock at 1 s, and the next frame
    // ends at 91/60 - 0.5, about 1.017 s.
    double heldSeconds = 0;
    for (long long i = 0; i < total && !quit; ++i) {
        if (options_.script && !ScriptHeld()) {
            // The lines after a wait go out once it is over.
            while (!waitFor_) {
                std::optional<ScriptCommand> c = options_.script->TakeNext(scriptTime_);
                if (!c) break;
                dispatch(*c, r);
                if (r.quitByScript) { quit = true; break; }
            }
            if (quit) break;
        }
        // Comes after the script so that a walk_to dispatched in this pass already steers this
        // frame.
        if (followTutorial_) InputFeed::Joystick(autopilot_.Direction());
        // A paused app runs no frames, but its wall clock goes on.
        if (!paused_) {
            const auto before = std::chrono::steady_clock::now();
            world_.Step(dt);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            keepIfLongest(r.longestFrames, {r.frames, i / options_.fps, ms});
            ++r.frames;
        }
        if (auto* clock = Launcher::SimulatedClock()) clock->Advance(TimeSpan::FromSeconds(dt));
        r.simulatedSeconds = (i + 1) / options_.fps;
        if (!waitFor_) scriptTime_ = (i + 1) / options_.fps - heldSeconds;
        else heldSeconds += 1.0 / options_.fps;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

// Keeps the list sorted slowest first: with 9, 7, 5, 4, 3 held, a 6 goes in before the 5 and the 3
// drops out. A tie ranks behind the earlier frame.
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
    } else if (c.name == "follow_tutorial") {
        followTutorial_ = c.number(0) != 0;
        if (!followTutorial_) InputFeed::Joystick({0, 0});
    } else if (c.name == "walk_to") {
        // Run asks the autopilot for a direction only while follow_tutorial is on; until then the
        // point just waits.
        autopilot_.WalkTo(Vec3{c.number(0), 0, c.number(1)});
    } else if (c.name == "summary") {
        // The summary as it stands now, for checks on the middle of a run.
        std::string error;
        // wallSeconds is still 0 here, as Run fills it in at its end. A failed write only warns
        // and the run goes on.
        if (!WriteSummaryJsonTo(c.args.at(0), r, error)) Log::Warning("[HEADLESS] " + error);
    } else if (c.name == "wait_for") {
        // First tested in the next pass, so even a condition that already holds costs one frame.
        waitFor_ = std::make_pair(c.args.at(0), c.args.at(1));
        Log::Info("[HEADLESS] waiting for " + c.args[0] + " = " + c.args[1]);
    } else {
        Log::Warning("[HEADLESS] script line " + std::to_string(c.line) + ": '" + c.name + "' has no input to go to");
    }
}

// The call that finds the condition met also clears the wait.
bool HeadlessLoop::ScriptHeld() {
    if (!waitFor_) return false;
    const std::string now = world_.SummaryValue(waitFor_->first);
    const std::string& want = waitFor_->second;
    // ">=N" waits for a number at least N ("game.cash >=20"), "<=N" for one at most N; anything else
    // for that exact text.
    const bool atLeast = want.rfind(">=", 0) == 0, atMost = want.rfind("<=", 0) == 0;
    if (atLeast || atMost) {
        char* end = nullptr;
        const double value = std::strtod(now.c_str(), &end);
        const double bound = std::strtod(want.c_str() + 2, nullptr);
        // A value that does not start with a number keeps the wait on. For ">=20", 19.5 holds and
        // 20 releases.
        if (now.empty() || end == now.c_str() || (atLeast ? value < bound : value > bound)) return true;
    } else if (now != want) {
        return true;
    }
    Log::Info("[HEADLESS] " + waitFor_->first + " = " + waitFor_->second);
    waitFor_.reset();
    return false;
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
    // No path means no file was asked for, which counts as success.
    if (options_.summaryJson.empty()) return true;
    return WriteSummaryJsonTo(options_.summaryJson, r, error);
}

bool HeadlessLoop::WriteSummaryJsonTo(const std::string& path, const HeadlessResult& r, std::string& error) const {
    nlohmann::ordered_json j;
    j["frames"] = r.frames;
    j["simulatedSeconds"] = r.simulatedSeconds;
    j["wallSeconds"] = r.wallSeconds;
    // Starts as an object so that a world without values writes {} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (auto& [k, v] : world_.SummaryValues()) values[k] = v;
    j["values"] = values;
    // Each step can fail on its own: a full disk often shows only at the flush or the close.
    const std::string text = j.dump(2) + "\n";
    auto failed = [&](const char* step) {
        error = "the summary \"" + path + "\" " + step + ": " + std::strerror(errno);
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return failed("cannot be opened");
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // The close below runs even after a failed write and may change errno, so the write's own
    // error is kept for the message.
    const int writeErrno = errno;
    if (std::fclose(f) != 0 || !written) {
        if (!written) errno = writeErrno;
        return failed("cannot be written");
    }
    return true;
}
