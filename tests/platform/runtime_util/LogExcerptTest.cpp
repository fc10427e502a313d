// Long texts quoted into log lines keep their first characters and say how long they were.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/LogExcerpt.h"

using engine::LogExcerpt;

namespace {

std::string times(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(LogExcerptTest, KeepsShortTextsAndCutsLongOnesAtACharacterWithTheirLength) {
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"at the limit", std::string(200, 'a'), std::string(200, 'a')},
        {"one past", std::string(201, 'a'), std::string(200, 'a') + "... (201 characters)"},
        {"a megabyte", std::string(1 << 20, '{'), std::string(200, '{') + "... (1048576 characters)"},
        // Three bytes a character: the cut falls after the 200th character, not the 200th byte.
        {"wide characters", times("丙", 300), times("丙", 200) + "... (300 characters)"},
        {"wide at the limit", times("丙", 200), times("丙", 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogExcerpt(c.text), c.logged);
    }
    EXPECT_EQ(LogExcerpt("abcdef", 3), "abc... (6 characters)");
}

}  // namespace
