/*
 * Runs the remote configuration backend without the manager on top. Settings come in from a JSON
 * file, a JSON string or option text, and land in one process-wide DefaultSettings object. The
 * tests that need a backend instance fill those settings first, then create a World and ask for
 * DefaultInstance. Calls on the instance are answered through callbacks that run while the world
 * is stepped, so what a test sees depends on how many frames, or how many seconds, it has stepped.
 * The last test covers text conversion alone and needs no world.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "services/core/ServicesTestSupport.h"

using namespace engine;

namespace {
// DefaultSettings is static and outlives a test, so it is reset on both sides: before, against
// leftovers from other suites, and after, so that values set here do not leak into them.
class RemoteConfigBackendTest : public ::testing::Test {
protected:
    void SetUp() override { RemoteConfigBackend::DefaultSettings() = {}; }
    void TearDown() override { RemoteConfigBackend::DefaultSettings() = {}; }
};
}  // namespace

TEST_F(RemoteConfigBackendTest, ValuesComeFromAJsonFileAndAMissingFileMeansNoKeys) {
    services_test::TempResources dir;
    const std::string file = (dir.path() / "remote-config.json").string();
    std::ofstream(file) << R"({"PlayerBaseSpeed": 5.5, "ShowTutorial": true, "FIRName": "exp", "ActiveTutorialIndex": 2})";
    // An empty string means success; otherwise the text describes the problem. Values are kept as
    // text: a JSON string loses its quotes, while numbers and booleans keep their JSON spelling.
    EXPECT_EQ(RemoteConfigBackend::ConfigureFromFile(file), "");
    EXPECT_EQ(RemoteConfigBackend::DefaultSettings().remoteValues,
              (std::map<std::string, std::string>{
                  {"ActiveTutorialIndex", "2"}, {"FIRName", "exp"}, {"PlayerBaseSpeed", "5.5"}, {"ShowTutorial", "true"}}));

    // A missing file is not an error, yet it still replaces the four values loaded above with
    // none.
    EXPECT_EQ(RemoteConfigBackend::ConfigureFromFile((dir.path() / "absent.json").string()), "");
    EXPECT_TRUE(RemoteConfigBackend::DefaultSettings().remoteValues.empty());

    // The variant without a path finds remote-config.json in the data directory, which is why
    // rewriting the same file is enough to feed it.
    DataDirectory::Set(dir.path());
    std::ofstream(file, std::ios::trunc) << R"({"FromDataDir": 1})";
    EXPECT_EQ(RemoteConfigBackend::ConfigureFromDataDirectory(), "");
    EXPECT_EQ(RemoteConfigBackend::DefaultSettings().remoteValues.count("FromDataDir"), 1u);
    // Clears the process-wide data directory, which would otherwise keep pointing at a folder that
    // is removed when the test ends.
    DataDirectory::Set({});

    std::ofstream(file, std::ios::trunc) << "[1, 2";
    LogCapture log;
    // FromDataDir is still loaded at this point, so the empty map below shows that a broken file
    // clears earlier values as well as reporting an error.
    EXPECT_NE(RemoteConfigBackend::ConfigureFromFile(file), "");
    EXPECT_TRUE(log.containsSubstring("the fetch finds no remote keys"));
    EXPECT_TRUE(RemoteConfigBackend::DefaultSettings().remoteValues.empty());
}

TEST_F(RemoteConfigBackendTest, AValueNestedTooDeepIsABrokenFileNotAStackOverflow) {
    services_test::TempResources dir;
    const std::string file = (dir.path() / "remote-config.json").string();
    // nested(2) gives [[1]].
    auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    // The object itself is the first level.
    std::ofstream(file) << R"({"Deep": )" << nested(63) << R"(, "ShowTutorial": true})";
    // 63 arrays inside the object make 64 levels, the deepest nesting that is accepted.
    EXPECT_EQ(RemoteConfigBackend::ConfigureFromFile(file), "");
    EXPECT_EQ(RemoteConfigBackend::DefaultSettings().remoteValues.at("Deep"), nested(63));

    // Dumping this value recursed once per level and overflowed the stack at start-up.
    std::ofstream(file, std::ios::trunc) << R"({"ShowTutorial": true, "Deep": )" << nested(100000) << "}";
    LogCapture log;
    // The returned message and the log line share their wording; the log adds the prefix and what
    // follows for the fetch.
    EXPECT_EQ(RemoteConfigBackend::ConfigureFromFile(file), "\"" + file + "\" is not valid JSON: nested deeper than 64 levels");
    EXPECT_TRUE(log.contains("[VENDORS] \"" + file + "\" is not valid JSON: nested deeper than 64 levels; the fetch finds no remote keys."))
        << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(RemoteConfigBackend::DefaultSettings().remoteValues.empty());
}

TEST_F(RemoteConfigBackendTest, OptionTextSetsOutcomesAndLatencyAndRejectsUnknownItems) {
    // Items are separated by commas. Spaces around an item are dropped, as with activate, while
    // the space inside "no net" is kept.
    EXPECT_EQ(RemoteConfigBackend::Configure("fetch=fail, activate=fail ,latency=1.5,fetch-error=no net,unconfigured"), "");
    const auto& s = RemoteConfigBackend::DefaultSettings();
    EXPECT_FALSE(s.fetchSucceeds);
    EXPECT_FALSE(s.activateSucceeds);
    EXPECT_DOUBLE_EQ(s.latencySeconds, 1.5);
    EXPECT_EQ(s.fetchError, "no net");
    EXPECT_FALSE(s.configured);
    EXPECT_NE(RemoteConfigBackend::Configure("fetch=maybe"), "");
    // Covers a negative number, non-finite numbers, one above the 86400 limit, no number, and
    // trailing text. rfind with position 0 returns 0 just when the message starts with the given
    // text.
    for (const char* latency : {"latency=-1", "latency=nan", "latency=inf", "latency=1e18", "latency=", "latency=2s"})
        EXPECT_EQ(RemoteConfigBackend::Configure(latency).rfind("latency: expected seconds from 0 to 86400", 0), 0u) << latency;
    EXPECT_DOUBLE_EQ(RemoteConfigBackend::DefaultSettings().latencySeconds, 1.5) << "a refused value changes nothing";
    EXPECT_NE(RemoteConfigBackend::Configure("speed=3"), "");
    // With configured off there is no instance even though a world exists, so callers have to
    // handle null.
    World w;
    EXPECT_EQ(RemoteConfigBackend::DefaultInstance(), nullptr);
}

TEST_F(RemoteConfigBackendTest, FetchAndActivateAnswerOnALaterFrameAndOnlyActivatedKeysAreListed) {
    ASSERT_EQ(RemoteConfigBackend::ConfigureFromJson(R"({"k": "v"})"), "");
    World w;
    RemoteConfigBackend* b = RemoteConfigBackend::DefaultInstance();
    ASSERT_NE(b, nullptr);
    bool fetched = false, activated = false;
    // A null callback is accepted when the caller does not need the answer.
    b->SetDefaultsAsync({{"d", "1"}}, nullptr);
    b->FetchAsync(TimeSpan::Zero, [&](const RemoteConfigTaskResult& r) {
        fetched = r.success;
        b->ActivateAsync([&](const RemoteConfigTaskResult& a) { activated = a.success; });
    });
    EXPECT_FALSE(fetched);  // never inside the call
    w.Step(0.016f);
    EXPECT_TRUE(fetched);
    EXPECT_FALSE(activated);  // posted during the pump: the next frame
    // The fetched value is not listed until it is activated. The default "d" can already be read,
    // but a default does not count as a key.
    EXPECT_TRUE(b->Keys().empty());
    EXPECT_EQ(b->GetValue("d").StringValue(), "1");
    w.Step(0.016f);
    EXPECT_TRUE(activated);
    EXPECT_EQ(b->Keys(), (std::set<std::string>{"k"}));
    EXPECT_EQ(b->GetValue("k").source(), RemoteConfigValue::Source::Remote);
    // An unknown key yields a value marked Static instead of an error.
    EXPECT_EQ(b->GetValue("none").source(), RemoteConfigValue::Source::Static);
}

// A backend slower than the fetch time-out in force fails the fetch at the time-out, not before.
TEST_F(RemoteConfigBackendTest, AFetchSlowerThanTheTimeOutFailsAtTheTimeOut) {
    struct Case {
        double latency;
        uint64_t timeoutMs;  // 0: no settings handed in (the SDK's 60 s)
        bool succeeds;
        double answeredAt;  // seconds of real time
    };
    // The earlier of latency and time-out decides. A latency of 70 s against the default 60 s
    // fails at 60, 50 s answers at 50, and 20 s against 10000 ms fails at 10. The last case hands
    // in 60000 ms and must match the default.
    for (const Case& c : {Case{70, 0, false, 60}, Case{50, 0, true, 50}, Case{20, 10000, false, 10}, Case{70, 60000, false, 60}}) {
        SCOPED_TRACE(std::to_string(c.latency) + " s against " + std::to_string(c.timeoutMs) + " ms");
        RemoteConfigBackend::DefaultSettings() = {};
        ASSERT_EQ(RemoteConfigBackend::ConfigureFromJson(R"({"k": "v"})"), "");
        ASSERT_EQ(RemoteConfigBackend::Configure("latency=" + std::to_string(c.latency)), "");
        World w;
        RemoteConfigBackend* b = RemoteConfigBackend::DefaultInstance();
        ASSERT_NE(b, nullptr);
        if (c.timeoutMs) b->SetConfigSettingsAsync({c.timeoutMs, 0}, nullptr);
        std::optional<RemoteConfigTaskResult> result;
        b->FetchAsync(TimeSpan::Zero, [&](const RemoteConfigTaskResult& r) { result = r; });
        double elapsed = 0;
        // The 200 s cap ends the loop if no answer ever comes; the slowest expected answer is at
        // 60 s.
        while (!result && elapsed < 200) {
            w.Step(0.5f);
            elapsed += 0.5;
        }
        ASSERT_TRUE(result.has_value());
        // Time moves in half-second steps, so the answer may be noticed one step late; 0.51 allows
        // for that step plus rounding.
        EXPECT_NEAR(elapsed, c.answeredAt, 0.51);
        EXPECT_EQ(result->success, c.succeeds);
        if (!c.succeeds) {
            EXPECT_EQ(result->error, "Fetch timed out after " + Format::ToText(c.answeredAt) + " s.");
        }
        // A timed-out fetch brings nothing to activate.
        b->ActivateAsync(nullptr);
        // Activation is subject to the latency too. 300 steps of 0.5 s give 150 s, enough for the
        // longest latency of 70 s.
        for (int i = 0; i < 300 && b->pendingCalls() > 0; ++i) w.Step(0.5f);
        EXPECT_EQ(b->Keys().size(), c.succeeds ? 1u : 0u);
    }
}

TEST(RemoteConfigValue, ConversionsFollowTheSdkRules) {
    struct Case {
        std::string text;
        bool boolOk;
        bool boolValue;
        bool longOk;
        int64_t longValue;
        bool doubleOk;
        double doubleValue;
    };
    // "1" is the one text here that converts to all three types. "1e3" is a double but not a long,
    // and "Off" shows that letter case is ignored for booleans. 9223372036854775808 is one above
    // the largest int64_t, so the long conversion is refused while the double one succeeds.
    const std::vector<Case> cases = {
        {"true", true, true, false, 0, false, 0},
        {"Off", true, false, false, 0, false, 0},
        {"1", true, true, true, 1, true, 1},
        {"-42", false, false, true, -42, true, -42},
        {"2.5", false, false, false, 0, true, 2.5},
        {"1e3", false, false, false, 0, true, 1000},
        {"abc", false, false, false, 0, false, 0},
        {"", false, false, false, 0, false, 0},
        {"9223372036854775808", false, false, false, 0, true, 9223372036854775808.0},
    };
    for (const auto& c : cases) {
        RemoteConfigValue v(c.text, RemoteConfigValue::Source::Remote);
        bool b = false;
        int64_t l = 0;
        double d = 0;
        EXPECT_EQ(v.TryBooleanValue(b), c.boolOk) << c.text;
        // The output is compared just for conversions that should succeed; what a refused
        // conversion leaves in it is not pinned down.
        if (c.boolOk) {
            EXPECT_EQ(b, c.boolValue) << c.text;
        }
        EXPECT_EQ(v.TryLongValue(l), c.longOk) << c.text;
        if (c.longOk) {
            EXPECT_EQ(l, c.longValue) << c.text;
        }
        EXPECT_EQ(v.TryDoubleValue(d), c.doubleOk) << c.text;
        if (c.doubleOk) {
            EXPECT_DOUBLE_EQ(d, c.doubleValue) << c.text;
        }
    }
}
