/*
 * Parses short text scripts of timed commands and checks that comments and blank lines drop out,
 * that commands are sorted by time, and that TakeDue hands each one over once as the clock passes
 * it. Malformed text must throw an error that gives the script's name and the line.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/InputScript.h"

using namespace engine;

TEST(InputScript, ParsesSortsAndHandsOutDueCommands) {
    auto s = InputScript::Parse("# walk right then quit\n2.0 quit\n0.5 joystick 1 0\n\n1 key_down W  # hold\n");
    ASSERT_EQ(s.commands().size(), 3u);
    // At 0.6 only the joystick line (0.5) is due, although quit (2.0) stands first in the text.
    auto first = s.TakeDue(0.6);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].name, "joystick");
    EXPECT_FLOAT_EQ(first[0].number(0), 1.f);
    // The joystick command was taken before and is not returned again, so key_down is at index 0.
    EXPECT_EQ(s.TakeDue(1.5).at(0).args.at(0), "W");
    EXPECT_FALSE(s.finished());
    EXPECT_EQ(s.TakeDue(5).at(0).name, "quit");
    EXPECT_TRUE(s.finished());
}

// The window takes the same scripts, with pictures taken along the way.
TEST(InputScript, ScreenshotTakesAFileName) {
    auto s = InputScript::Parse("3 screenshot shots/floor0.png\n", "s");
    auto due = s.TakeDue(3);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].name, "screenshot");
    EXPECT_EQ(due[0].args, std::vector<std::string>{"shots/floor0.png"});
}

TEST(InputScript, BadLinesNameTheLine) {
    struct Case { const char* text; const char* expect; };
    const Case cases[] = {
        {"x joystick 1 0", "s:1: expected a time"},
        {"1 fly", "s:1: unknown command 'fly'"},
        {"\n1 joystick 1", "s:2: joystick takes 2 numbers"},
        {"1 pointer_down a 2", "s:1: 'a' is not a number"},
        {"1 key_down", "s:1: key_down takes one key name"},
        {"1 screenshot", "s:1: screenshot takes one file name"},
        {"1 screenshot a.png b.png", "s:1: screenshot takes one file name"},
        {"-1 quit", "s:1: expected a time"},
        {"nan quit", "s:1: expected a time"},
        {"0.5 quit\ninf quit", "s:2: expected a time"},
        {"1 joystick nan 0", "s:1: 'nan' is not a number"},
        {"1 pointer_down 5 -infinity", "s:1: '-infinity' is not a number"},
        {"1 pointer_move 1e300 0", "s:1: '1e300' is out of range"},
    };
    for (auto& c : cases) {
        try {
            InputScript::Parse(c.text, "s");
            // Reached only when Parse accepts the bad text.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}
