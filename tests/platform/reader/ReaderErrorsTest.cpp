// Broken authored files end as asset errors that say where, never as an escaped exception or a crash.
#include <gtest/gtest.h>

#include <string>

#include "ReaderFixture.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"

using namespace engine;
using namespace reader_test;

namespace {
// The error lines a template load logged; empty when it loaded.
std::string LoadErrors(const std::string& path, GameObject** loaded = nullptr) {
    // Lives only for this call, so lines logged by earlier loads are not in the result.
    LogCapture log;
    GameObject* g = nullptr;
    EXPECT_NO_THROW(g = Resources::LoadTemplate(path)) << path;
    if (loaded) *loaded = g;
    std::string out;
    // Lower levels are left out, so a load that only warns about a clamped value still gives an
    // empty result.
    for (auto& l : log.lines())
        if (l.level == LogLevel::Error) out += l.text + "\n";
    // Keeps a silent null from looking like success to callers that compare the result with an
    // empty text.
    if (!g && out.empty()) out = "<null without an error>";
    return out;
}

// The fields are pasted in as raw JSON after the type, so they need their own quotes and no comma
// at either end. The object is always named G, which is the name the expected messages carry.
std::string GaugeEntry(const std::string& fields) {
    return R"({"name": "G", "components": [{"type": "ReaderGauge", )" + fields + "}]}";
}

class ReaderErrors : public ::testing::Test {
protected:
    TempAssets assets;
};
}  // namespace

// Each expectation is a part of the logged text, so a case may check the file, the object and the
// field, or just the field and its fault.
TEST_F(ReaderErrors, WrongTypesAndUnfitNumbersNameFileObjectAndField) {
    struct Case { std::string text; std::string expect; };
    // Several numbers sit just past an edge or arrive in another JSON form: 2147483648.0 is one
    // more than the largest int, -0.5e1 is a negative written as a fraction for an unsigned field,
    // and 18446744073709551615 fits an unsigned 64-bit number but not the signed field. 1e300 is a
    // fine double that no float can hold.
    const std::vector<Case> cases = {
        {R"({"name": 5})", "Case.json: field 'name': expected a text"},
        {R"({"name": "A", "children": {"x": 1}})", "object 'A': field 'children': expected a list"},
        {R"({"name": "A", "components": [{"type": 7}]})", "object 'A': component entry without a \"type\""},
        {R"({"name": "A", "layer": 99})", "object 'A': field 'layer': layer 99 is outside 0..31"},
        {R"({"name": "A", "layer": 1e10})", "object 'A': field 'layer': number 10000000000.0 is out of range"},
        // A field reader that trusts the JSON: the library's type error still becomes an asset error.
        {GaugeEntry(R"("careless": 5)"), "object 'G': field 'careless': malformed value"},
        {GaugeEntry(R"("count": "ten")"), "object 'G': field 'count': expected a number"},
        {GaugeEntry(R"("count": 1e30)"), "field 'count': number 1e+30 is out of range"},
        {GaugeEntry(R"("count": -1e30)"), "field 'count': number -1e+30 is out of range"},
        {GaugeEntry(R"("count": 3000000000)"), "field 'count': number 3000000000 is out of range"},
        {GaugeEntry(R"("count": 2147483648.0)"), "field 'count': number 2147483648.0 is out of range"},
        {GaugeEntry(R"("flags": -1)"), "field 'flags': number -1 is out of range"},
        {GaugeEntry(R"("flags": -0.5e1)"), "field 'flags': number -5.0 is out of range"},
        {GaugeEntry(R"("big": 1e19)"), "field 'big': number 1e+19 is out of range"},
        {GaugeEntry(R"("big": 18446744073709551615)"), "field 'big': number 18446744073709551615 is out of range"},
        {GaugeEntry(R"("speed": 1e300)"), "field 'speed': number 1e+300 is out of range"},
        {GaugeEntry(R"("mood": 1e30)"), "field 'mood': number 1e+30 is out of range"},
        {GaugeEntry(R"("mood": "Angry")"), "field 'mood': unknown value 'Angry'"},
        {GaugeEntry(R"("offset": [1, "a", 3])"), "field 'offset': expected a list of 3 numbers"},
        {GaugeEntry(R"("offset": {"x": 1e300})"), "field 'offset': number 1e+300 is out of range"},
        {GaugeEntry(R"("tint": [1e300, 0, 0])"), "field 'tint': number 1e+300 is out of range"},
        {GaugeEntry(R"("curve": {"keys": [[0, 1e300]]})"), "field 'curve': number 1e+300 is out of range"},
        {GaugeEntry(R"("curve": [])"), "field 'curve': expected {\"keys\""},
        {GaugeEntry(R"("counts": [1, 2.5e10])"), "field 'counts': number 25000000000.0 is out of range"},
        {GaugeEntry(R"("branch": "x")"), "field 'branch': expected an object"},
        {GaugeEntry(R"("branch": {"branches": [{"weight": 1e12}]})"), "field 'weight': number 1000000000000.0 is out of range"},
    };
    for (auto& c : cases) {
        // The same file is rewritten for each case; the write also drops the resource cache, so
        // the load reads the new text and not the previous case's template.
        assets.write("resources/Case.json", c.text);
        std::string errors = LoadErrors("Case");
        EXPECT_NE(errors.find(c.expect), std::string::npos) << c.text << "\n  logged: " << errors;
    }
}

TEST_F(ReaderErrors, NumbersThatFitAreReadAndBoundedCountsAreClamped) {
    struct Case { std::string fields; int count; int prewarm; int64_t big; unsigned flags; bool warned; };
    // Fractions are cut off toward zero, so 2.9 gives 2, and 2147483647.5 still fits because its
    // whole part is the largest int. A prewarm outside 0..500 is moved to the nearer end, 50000000
    // to 500 and -3 to 0, with a logged line instead of a refusal. Fields a case leaves out keep
    // their default of 0.
    const std::vector<Case> cases = {
        {R"("count": 2.9, "prewarm": 12)", 2, 12, 0, 0, false},
        {R"("count": -2147483648, "big": 9223372036854775807)", INT32_MIN, 0, INT64_MAX, 0, false},
        {R"("count": 2147483647.5, "flags": 4294967295)", INT32_MAX, 0, 0, 4294967295u, false},
        {R"("prewarm": 50000000)", 0, 500, 0, 0, true},
        {R"("prewarm": -3)", 0, 0, 0, 0, true},
    };
    for (auto& c : cases) {
        assets.write("resources/Case.json", GaugeEntry(c.fields));
        // Open around the one inside LoadErrors, because that helper hands back error lines only
        // and the clamping message is not one of them.
        LogCapture log;
        GameObject* g = nullptr;
        EXPECT_EQ(LoadErrors("Case", &g), "") << c.fields;
        ASSERT_NE(g, nullptr) << c.fields;
        auto* gauge = g->GetComponent<Gauge>();
        EXPECT_EQ(gauge->count, c.count) << c.fields;
        EXPECT_EQ(gauge->prewarm, c.prewarm) << c.fields;
        EXPECT_EQ(gauge->big, c.big) << c.fields;
        EXPECT_EQ(gauge->flags, c.flags) << c.fields;
        EXPECT_EQ(log.containsSubstring("Case.json: object 'G': field 'prewarm':"), c.warned) << c.fields;
    }
}

TEST_F(ReaderErrors, ABrokenTemplateIsNotTakenForACycleWhenLoadedAgain) {
    assets.write("resources/Bad.json", R"({"name": "Bad", "children": [{"name": "Kid", "components": [{"type": "ReaderGauge", "careless": []}]}]})");
    // The file is not written again between attempts, since a write would drop the cache. The
    // second load therefore meets whatever the first left behind, and a mark that Bad is still
    // being loaded would show up as a false cycle.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string errors = LoadErrors("Bad");
        EXPECT_NE(errors.find("object 'Kid': field 'careless': malformed value"), std::string::npos) << attempt << ": " << errors;
        EXPECT_EQ(errors.find("refers to itself"), std::string::npos) << attempt << ": " << errors;
    }
    // A template that really names itself is still caught.
    assets.write("resources/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    EXPECT_NE(LoadErrors("Loop").find("template refers to itself"), std::string::npos);
}

TEST_F(ReaderErrors, NestingBeyondTheLimitIsAnErrorNotAStackOverflow) {
    // At 200 levels the brackets alone nest 401 deep, yet that case must load, so the limit of 256
    // counts nested objects and not brackets.
    auto nestedChildren = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
        s += R"({"name": "Leaf"})";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    auto nestedArrays = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    // Records nest through the field reader and not through child objects, so this takes a
    // different path to the same limit.
    auto nestedBranches = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"branches": [)";
        s += "{}";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    const std::string tooDeep = "nested deeper than 256 levels";
    struct Case { std::string what; std::string text; std::string expect; };
    // The two array cases expect a type error and not the depth message: the first element is
    // already a list where an object or a number belongs, so the reader stops there without going
    // down the other levels.
    const std::vector<Case> cases = {
        {"children 200 deep", nestedChildren(200), ""},
        {"children 300 deep", nestedChildren(300), tooDeep},
        {"children 100000 deep", nestedChildren(100000), tooDeep},
        {"records in records", GaugeEntry(R"("branch": )" + nestedBranches(2000)), tooDeep},
        {"arrays as children", R"({"name": "A", "children": )" + nestedArrays(200000) + "}", "object entry is not a JSON object"},
        {"arrays as a list of numbers", GaugeEntry(R"("counts": )" + nestedArrays(200000)), "field 'counts': expected a number"},
    };
    for (auto& c : cases) {
        assets.write("resources/Case.json", c.text);
        std::string errors = LoadErrors("Case");
        if (c.expect.empty()) EXPECT_EQ(errors, "") << c.what;
        else EXPECT_NE(errors.find(c.expect), std::string::npos) << c.what << ": " << errors.substr(0, 300);
    }
}

// Every file here is shallow on its own; the depth builds up only as one load starts the next, so
// the limit has to be carried across files.
TEST_F(ReaderErrors, ChainsOfTemplatesAndAssetsAreBoundedToo) {
    const int chain = 400;
    // Files 0 to 398 each name the next one, and file 399 ends the chain.
    for (int i = 0; i < chain; ++i) {
        std::string next = std::to_string(i + 1);
        assets.write("resources/Chain/T" + std::to_string(i) + ".json",
                     i + 1 < chain ? R"({"name": "T", "children": [{"template": "Chain/T)" + next + R"("}]})" : R"({"name": "End"})");
        assets.write("resources/Chain/A" + std::to_string(i) + ".json",
                     i + 1 < chain ? R"({"type": "ReaderLink", "next": "Chain/A)" + next + R"("})" : R"({"type": "ReaderLink"})");
    }
    EXPECT_NE(LoadErrors("Chain/T0").find("nested deeper than 256 levels"), std::string::npos);
    // T300 to T399 is 100 templates, well within 256. Loading it after the refusal also shows that
    // the depth reached by the failed load no longer counts.
    EXPECT_EQ(LoadErrors("Chain/T300"), "");  // a shorter tail of the chain is fine
    LogCapture log;
    std::shared_ptr<Asset> a;
    // Assets chain through a field and not through children, so they need their own check; the
    // failure must come back as null with a logged line, not as an exception.
    EXPECT_NO_THROW(a = Resources::LoadAsset("Chain/A0"));
    EXPECT_EQ(a, nullptr);
    EXPECT_TRUE(log.containsSubstring("nested deeper than 256 levels"));
    EXPECT_NE(Resources::Load<Link>("Chain/A300"), nullptr);
}
