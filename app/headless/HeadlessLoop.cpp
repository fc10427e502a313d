#include "HeadlessLoop.h"
#include "InputCommands.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Launcher.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace engine;

HeadlessResult HeadlessLoop::Run() {
    HeadlessResult r;
    auto wallStart = std::chrono::steady_clock::now();
    const float dt = static_cast<float>(1.0 / options_.fps);
    const long long total = static_cast<long long>(options_.seconds * options_.fps + 0.5);
    bool quit = false;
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
        if (followTutorial_) InputFeed::Joystick(autopilot_.Direction());
        // A paused app runs no frames, but its wall clock goes on.
        if (!paused_) {
            world_.Step(dt);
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

void HeadlessLoop::dispatch(const ScriptCommand& c, HeadlessResult& r) {
    if (c.name == "pause") {
        if (!paused_) { paused_ = true; world_.SendApplicationPause(true); }
    } else if (c.name == "resume") {
        if (paused_) { paused_ = false; world_.SendApplicationPause(false); }
    } else if (c.name == "focus_lost") {
        world_.SendApplicationFocus(false);
    } else if (c.name == "focus_gained") {
        world_.SendApplicationFocus(true);
    } else if (c.name == "quit") {
        r.quitByScript = true;
    } else if (c.name == "follow_tutorial") {
        followTutorial_ = c.number(0) != 0;
        if (!followTutorial_) InputFeed::Joystick({0, 0});
    } else if (c.name == "walk_to") {
        autopilot_.WalkTo(Vec3{c.number(0), 0, c.number(1)});
    } else if (c.name == "wait_for") {
        waitFor_ = std::make_pair(c.args.at(0), c.args.at(1));
        Log::Info("[HEADLESS] waiting for " + c.args[0] + " = " + c.args[1]);
    } else if (!DispatchInputCommand(c)) {
        Log::Warning("[HEADLESS] script line " + std::to_string(c.line) + ": '" + c.name + "' has no input to go to");
    }
}

bool HeadlessLoop::ScriptHeld() {
    if (!waitFor_) return false;
    const std::string now = world_.SummaryValue(waitFor_->first);
    const std::string& want = waitFor_->second;
    // ">=N" waits for a number at least N ("game.cash >=20"); anything else for that exact text.
    if (want.rfind(">=", 0) == 0) {
        char* end = nullptr;
        const double value = std::strtod(now.c_str(), &end);
        if (now.empty() || end == now.c_str() || value < std::strtod(want.c_str() + 2, nullptr)) return true;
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
