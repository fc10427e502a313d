/*
 * Adds the simulated run's flags to the shared ones, with finite-range checks on the numbers that
 * set its length and frame rate.
 */
#include "HeadlessCommandLine.h"

#include <CLI/CLI.hpp>

#include "../common/NumberCheck.h"

void AddHeadlessOptions(CLI::App& app, HeadlessCommandLine& line) {
    AddCommonOptions(app, line.common);
    // The lower bound is excluded, so 0 seconds is refused while any small positive length passes.
    app.add_option("--seconds", line.run.seconds, "simulated seconds to run")
        ->check(FiniteNumber(0, kMaxHeadlessSeconds, true));
    app.add_option("--fps", line.run.fps, "fixed frames per simulated second")->check(FiniteNumber(1, kMaxHeadlessFps));
    app.add_option("--script", line.script, "timed input script")->check(CLI::ExistingFile);
    app.add_option("--summary-json", line.run.summaryJson, "write the summary as JSON to this file");
}
