// JSON text from outside the game is refused by its nesting before a tree is built: a hostile file nested
// a hundred thousand deep ends as "not valid JSON", never as a stack overflow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ReaderFixture.h"
#include "platform/runtime/AssetError.h"
#include "platform/runtime/JsonDepth.h"

using namespace engine;
using namespace reader_test;

namespace {
std::string arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// Each level adds two brackets' worth of nesting, an object and a list, and the innermost object
// one more: 30 gives 61 levels, 100 gives 201.
std::string branches(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"branches": [)";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}
}  // namespace

// The limit itself is still allowed: an object in an object with a list inside nests 3 deep, which
// is deeper than 2 but not deeper than 3.
TEST(OutsideJson, NestingIsCountedOutsideStringsOnly) {
    struct Case {
        const char* what;
        std::string text;
        int limit;
        bool deeper;
    };
    // The stray closers show why the count stops at zero: six closers would otherwise take it to
    // -6, and the two openers after them would end at -4 instead of 2.
    const std::vector<Case> cases = {
        {"no brackets", "12", 0, false},
        {"one level over a limit of none", "[]", 0, true},
        {"objects and arrays both count", R"({"a": {"b": [1]}})", 2, true},
        {"at the limit", R"({"a": {"b": [1]}})", 3, false},
        {"siblings do not add up", "[[], [], {}, []]", 2, false},
        {"brackets in a string", R"(["[[[[{{{{"])", 1, false},
        {"an escaped quote keeps the string open", R"(["\"[[[[", 1])", 1, false},
        {"an escaped backslash closes it", R"(["\\", [[1]]])", 2, true},
        {"stray closers do not go below zero", "]]]]}}[[", 1, true},
        {"cut short inside a string", R"(["abc\)", 1, false},
        {"64 levels", arrays(64), kMaxJsonDepth, false},
        {"65 levels", arrays(65), kMaxJsonDepth, true},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonNestsDeeperThan(c.text, c.limit), c.deeper) << c.what << ": " << c.text;
}

TEST(OutsideJson, DeepTextIsRefusedAsInvalidAndSaysWhy) {
    std::string problem;
    EXPECT_TRUE(ParseOutsideJson(arrays(100000), &problem).is_discarded());
    EXPECT_EQ(problem, "not valid JSON: nested deeper than 64 levels");

    // The same string is passed again, so the plain message also shows that the nesting reason
    // from the call before is replaced.
    EXPECT_TRUE(ParseOutsideJson(R"({"a": tr)", &problem).is_discarded());
    EXPECT_EQ(problem, "not valid JSON");

    // Real nesting here is 3; the brackets inside the text must neither count nor be changed.
    const nlohmann::json fine = ParseOutsideJson(R"({"a": [1, {"b": "]]]"}]})", &problem);
    ASSERT_FALSE(fine.is_discarded());
    EXPECT_EQ(fine["a"][1]["b"], "]]]");
}

TEST(OutsideJson, SavedRecordsAndRemoteAssetsAreBoundedByIt) {
    // Within the asset reader's own bound of 256, so only the outside limit refuses them.
    EXPECT_NO_THROW(FromJson<Branch>(branches(30)));
    // Caught by hand because the message matters as well as the type; a different exception type
    // would still fail the test.
    try {
        FromJson<Branch>(branches(100), "SavedBranch");
        ADD_FAILURE() << "a saved record 200 levels deep was read";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
    }

    std::string error;
    // Link has no field named "extra", so the refusal cannot depend on a field reader reaching the
    // deep part.
    EXPECT_EQ(AssetFromJsonText<Link>(R"({"value": 1, "extra": )" + arrays(100000) + "}", "LinkOverride", error), nullptr);
    EXPECT_EQ(error, "not valid JSON: nested deeper than 64 levels");
    EXPECT_NE(AssetFromJsonText<Link>(R"({"value": 1})", "LinkOverride", error), nullptr);
}
