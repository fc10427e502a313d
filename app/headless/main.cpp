// gorvenna-headless: runs the game at a fixed step without a window and prints a summary.
#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "HeadlessLoop.h"
#include "platform/runtime/Launcher.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace engine;

int main(int argc, char** argv) {
    CLI::App app{"Gorvenna, headless: the game at a fixed step, driven by a timed input script"};
    LaunchOptions launch;
    HeadlessOptions run;
    int seed = 0;
    std::string script;
    app.add_option("--seconds", run.seconds, "simulated seconds to run")->check(CLI::PositiveNumber);
    app.add_option("--fps", run.fps, "fixed frames per simulated second")->check(CLI::Range(1.0, 1000.0));
    auto* seedOpt = app.add_option("--seed", seed, "random seed");
    app.add_option("--data-dir", launch.dataDir, "where the preferences, log and analytics files go");
    app.add_option("--assets", launch.assetsDir, "assets folder");
    app.add_option("--now", launch.now, "the wall clock's start, ISO-8601 (advances with simulated time)");
    app.add_option("--script", script, "timed input script")->check(CLI::ExistingFile);
    app.add_option("--summary-json", run.summaryJson, "write the summary as JSON to this file");
    std::string openedFrom;
    auto* openedOpt = app.add_option("--opened-from-notification", openedFrom, "start as if opened from a notification with this data");
    CLI11_PARSE(app, argc, argv);
    if (*openedOpt) launch.openedFromNotification = openedFrom;

    launch.simulatedClock = true;
    if (*seedOpt) launch.seed = seed;
    else launch.seed = 0;  // headless runs are repeatable unless told otherwise
    if (!script.empty()) {
        try {
            run.script = InputScript::Load(script);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gorvenna-headless: %s\n", e.what());
            return 2;
        }
    }
    if (auto err = Launcher::Prepare(launch)) {
        std::fprintf(stderr, "gorvenna-headless: %s\n", err->c_str());
        return 2;
    }

    World world;
    if (!Launcher::LoadFirstScene(world)) {
        std::fprintf(stderr, "gorvenna-headless: the first scene could not be loaded (see the log)\n");
        return 1;
    }
    HeadlessLoop loop(world, std::move(run));
    HeadlessResult result = loop.Run();
    Launcher::Shutdown(world);
    std::cout << loop.SummaryText(result);
    std::string error;
    if (!loop.WriteSummaryJson(result, error)) {
        std::fprintf(stderr, "gorvenna-headless: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
