// Both executables' command lines: numbers that would become frame counts or sizes are finite and in range
// (NaN passes every comparison, and an out-of-range double cast to an integer ran no frames at all).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/desktop/DesktopCommandLine.h"
#include "app/headless/HeadlessCommandLine.h"

namespace {

// Parses `args` as the executable would; empty when accepted, else CLI11's message.
template <class Options, class Add>
std::string Parse(Add add, const std::string& args, Options& options) {
    CLI::App app{"test"};
    add(app, options);
    try {
        app.parse(args, false);
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    return {};
}

struct Case {
    const char* args;
    const char* refusal;  // a part of the message; empty: accepted
};

template <class Options, class Add>
void ExpectVerdicts(Add add, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Options options;
        const std::string message = Parse(add, c.args, options);
        if (*c.refusal == 0) {
            EXPECT_EQ(message, "") << c.args;
        } else {
            EXPECT_NE(message.find(c.refusal), std::string::npos) << c.args << ": " << (message.empty() ? "accepted" : message);
        }
    }
}

TEST(CommandLine, HeadlessRunLengthAndRateAreFiniteAndInRange) {
    const std::vector<Case> cases = {
        {"--seconds nan", "'nan' is not a number"},
        {"--seconds inf", "'inf' is not a number"},
        {"--seconds -inf", "'-inf' is not a number"},
        {"--seconds 1e18", "'1e18' is out of range; expected a number above 0, up to 1000000"},
        {"--seconds 0", "out of range"},
        {"--seconds -3", "out of range"},
        {"--seconds 5s", "not a number"},
        {"--seconds 0.5", ""},
        {"--seconds 1e6", ""},
        {"--fps nan", "'nan' is not a number"},
        {"--fps 0.5", "out of range; expected a number from 1 to 1000"},
        {"--fps 1001", "out of range"},
        {"--fps 1000", ""},
        {"--seed nan", "seed"},
        {"--seed 4294967296", "seed"},
        {"--seed -7", ""},
    };
    ExpectVerdicts<HeadlessCommandLine>(AddHeadlessOptions, cases);
    HeadlessCommandLine line;
    ASSERT_EQ(Parse(AddHeadlessOptions, "--seconds 1e6 --fps 1000", line), "");
    EXPECT_EQ(line.run.seconds, 1e6);
    EXPECT_EQ(line.run.fps, 1000);
}

TEST(CommandLine, DesktopSizesAndFrameCountsAreWholeNumbersInRange) {
    const std::vector<Case> cases = {
        {"--width nan", "width"},
        {"--width 1e3", "width"},
        {"--width 99999999999", "width"},
        {"--width 100", "width"},
        {"--height inf", "height"},
        {"--height 8001", "height"},
        {"--frames nan", "frames"},
        {"--frames 0", "frames"},
        {"--frames 1e18", "frames"},
        {"--width 720 --height 1280 --frames 60", ""},
    };
    ExpectVerdicts<DesktopOptions>(AddDesktopOptions, cases);
}

}  // namespace
