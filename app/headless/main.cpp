// gorvenna-headless: runs the game at a fixed step without a window and prints a summary.
#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "HeadlessCommandLine.h"
#include "platform/runtime/Launcher.h"
#include "platform/runtime/World.h"

using namespace engine;

int main(int argc, char** argv) {
    CLI::App app{"Gorvenna, headless: the game at a fixed step, driven by a timed input script"};
    HeadlessCommandLine line;
    AddHeadlessOptions(app, line);
    // Returns from main on a bad command line or a help request, so the code below works with
    // parsed options.
    CLI11_PARSE(app, argc, argv);
    CommonOptions& common = line.common;
    HeadlessOptions& run = line.run;
    const std::string& script = line.script;

    // Set before PrepareProcess gets the options. Run moves the simulated clock on by one step per
    // pass, paused or not.
    common.launch.simulatedClock = true;
    if (!common.launch.seed) common.launch.seed = 0;  // headless runs repeat themselves unless told otherwise
    if (!script.empty()) {
        try {
            run.script = InputScript::Load(script);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gorvenna-headless: %s\n", e.what());
            // 2 marks a run that could not be set up, 1 a failure from the scene load onward.
            return 2;
        }
    }
    if (auto err = PrepareProcess(common)) {
        std::fprintf(stderr, "gorvenna-headless: %s\n", err->c_str());
        return 2;
    }

    World world;
    if (!Launcher::LoadFirstScene(world)) {
        std::fprintf(stderr, "gorvenna-headless: the first scene could not be loaded (see the log)\n");
        return 1;
    }
    // The loop takes the options over, so run is not to be read after this.
    HeadlessLoop loop(world, std::move(run));
    HeadlessResult result = loop.Run();
    // The message is kept for the end so that the summary still comes out when the shutdown
    // reports a problem. The world's values in that summary are read after the shutdown.
    const std::optional<std::string> unsaved = Launcher::Shutdown(world);
    std::cout << loop.SummaryText(result);
    std::string error;
    if (!loop.WriteSummaryJson(result, error)) {
        std::fprintf(stderr, "gorvenna-headless: %s\n", error.c_str());
        return 1;
    }
    if (unsaved) {
        std::fprintf(stderr, "gorvenna-headless: %s\n", unsaved->c_str());
        return 1;
    }
    return 0;
}
