#pragma once
// The headless executable's command line, apart from main so that its checks can be tried without a run.
#include <string>

#include "../common/CommonOptions.h"
#include "HeadlessLoop.h"

// The longest run: a million simulated seconds (about 11.5 days) at up to 1000 frames a second stays
// within the loop's frame counter.
inline constexpr double kMaxHeadlessSeconds = 1e6;
inline constexpr double kMaxHeadlessFps = 1000;

struct HeadlessCommandLine {
    CommonOptions common;
    HeadlessOptions run;
    std::string script;  // the timed input script's path
};

void AddHeadlessOptions(CLI::App& app, HeadlessCommandLine& line);
