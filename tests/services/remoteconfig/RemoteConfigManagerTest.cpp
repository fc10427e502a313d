/*
 * Drives RemoteConfigManager from start to finished module and checks what its typed reads return
 * along the way. The fixture prepares a local asset, remote values, an empty preference store and
 * a fixed clock; a test may change these, but has to do so before the module starts, because
 * starting reads the asset and issues the fetch. Until activation, reads come from the local asset
 * or the caller's default. Stepping the world delivers the fetch and then the activation, after
 * which remote values take precedence. The later tests cover failures, throttling, the stored
 * fetch date and the module's place under PelkCore.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "services/core/PelkCore.h"
#include "services/core/CoreTestModules.h"
#include "services/core/ServicesTestSupport.h"
#include "services/remoteconfig/RemoteConfigKeys.h"
#include "services/remoteconfig/RemoteConfigManager.h"

using namespace engine;
using namespace pelk;
using namespace services_test;

namespace {

// The time is fixed so that stored dates and ages can be compared exactly. Its Local kind must
// survive being stored and read back.
const DateTime kNow(2024, 5, 20, 9, 0, 0, DateTimeKind::Local);

// A and Bad also exist remotely and show which side wins. L, LF, LB and LS are local only and show
// what remains readable after activation.
const char* kLocalAsset = R"({"type": "RemoteConfiguration", "DebugMode": false, "Variables": [
  {"Key": "A", "StringValue": "3", "Type": "Int"},
  {"Key": "L", "StringValue": "4", "Type": "Int"},
  {"Key": "LF", "StringValue": "1.5", "Type": "Float"},
  {"Key": "LB", "StringValue": "TRUE", "Type": "Bool"},
  {"Key": "LS", "StringValue": "local text", "Type": "String"},
  {"Key": "Bad", "StringValue": "8", "Type": "Int"}
]})";

// "abc" under Bad is no int although the local value is 8. Big is 2^32 + 5, so cutting it to 32
// bits leaves 5.
const char* kRemoteValues = R"({"A": 7, "S": "remote", "B": true, "F": 2.5, "Bad": "abc", "Big": 4294967301,
  "Obj": {"x": [1, 2]}})";

// Resets the static state shared by the tests (preferences, backend settings, recorded user
// properties and the clock) and supplies a started module with counters on its two completion
// events.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        RemoteConfigBackend::DefaultSettings() = {};
        RemoteConfigBackend::UserPropertyCalls().clear();
        clock = std::make_shared<ManualClock>(kNow, TimeSpan::FromHours(2));
        Clock::SetCurrent(clock);
        // Written here rather than in StartModule so that a test can replace or remove the asset
        // before starting the module.
        res.Write("PelkConfigs/RemoteConfiguration", kLocalAsset);
        EXPECT_EQ(RemoteConfigBackend::ConfigureFromJson(kRemoteValues), "");
    }
    void TearDown() override {
        RemoteConfigBackend::DefaultSettings() = {};
        RemoteConfigBackend::UserPropertyCalls().clear();
        Clock::SetCurrent(nullptr);
        PlayerPrefs::SetStore(nullptr);
    }

    // Initializes and starts the module as the root would, once its dependency has finished.
    RemoteConfigManager* StartModule() {
        // Goes through World::Get() instead of the member, so a test that declares its own World w
        // gets the module in that one and must step w itself.
        rc = World::Get().CreateObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
        // The handlers are attached before starting because, without a backend, the module
        // finishes inside StartInit and the events would be missed.
        rc->ModuleInitialized.Add([this](BaseInitializer&) { finalizedCalls++; });
        rc->Initialized().Add([this] { initializedRaised++; });
        rc->Initialize();
        rc->StartInit();
        return rc;
    }
    // Steps the fixture's world only; it does not advance a World declared inside a test.
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    // Declared before the world so that it is destroyed after it: the resource folder is still
    // there while the world and its objects are torn down.
    TempResources res;
    World world;
    std::shared_ptr<ManualClock> clock;
    // Not owned. The object belongs to the world it was created in, so tests that start the module
    // in an inner World reset this pointer before that world ends.
    RemoteConfigManager* rc = nullptr;
    // Both counters keep adding up across StartModule calls; a test that starts the module
    // repeatedly and checks them must zero them itself.
    int finalizedCalls = 0;
    int initializedRaised = 0;
};

// One read, run twice on the same module: right after the start and again once the remote values
// are active. Results are compared as text so that reads of different types fit one table.
struct ReadCase {
    const char* what;
    std::function<std::string(RemoteConfigManager&)> read;
    std::string beforeActivation;
    std::string afterActivation;
};

std::string B(bool b) { return b ? "true" : "false"; }

}  // namespace

TEST_F(RemoteConfigTest, RemoteBeatsLocalBeatsDefaultAndLocalValuesNeedTheirOwnType) {
    // A local value answers just for its declared type: L is an Int, so reading it as a float
    // gives the default 9, not 4. Remote values are converted from text on reading, so the remote
    // A can be read as int, float or string and gives 7 each time.
    const std::vector<ReadCase> cases = {
        {"remote int over local", [](RemoteConfigManager& m) { return std::to_string(m.GetInt("A", 1)); }, "3", "7"},
        {"local only", [](RemoteConfigManager& m) { return std::to_string(m.GetInt("L", 1)); }, "4", "4"},
        {"local int read as float", [](RemoteConfigManager& m) { return Format::ToText(m.GetFloat("L", 9.f)); }, "9", "9"},
        {"local float", [](RemoteConfigManager& m) { return Format::ToText(m.GetFloat("LF", 0.f)); }, "1.5", "1.5"},
        {"local bool in any case", [](RemoteConfigManager& m) { return B(m.GetBool("LB", false)); }, "true", "true"},
        {"local text", [](RemoteConfigManager& m) { return m.GetString("LS", "d"); }, "local text", "local text"},
        {"local text read as int", [](RemoteConfigManager& m) { return std::to_string(m.GetInt("LS", 2)); }, "2", "2"},
        {"unknown key", [](RemoteConfigManager& m) { return std::to_string(m.GetInt("Missing", 11)); }, "11", "11"},
        {"remote only text", [](RemoteConfigManager& m) { return m.GetString("S", "d"); }, "d", "remote"},
        {"remote bool", [](RemoteConfigManager& m) { return B(m.GetBool("B", false)); }, "false", "true"},
        {"remote float", [](RemoteConfigManager& m) { return Format::ToText(m.GetFloat("F", 0.f)); }, "0", "2.5"},
        {"remote int as float", [](RemoteConfigManager& m) { return Format::ToText(m.GetFloat("A", 0.f)); }, "0", "7"},
        {"remote int as text", [](RemoteConfigManager& m) { return m.GetString("A", "d"); }, "d", "7"},
        {"remote 64-bit int cut to 32", [](RemoteConfigManager& m) { return std::to_string(m.GetInt("Big", 0)); }, "0", "5"},
        {"remote JSON object as text", [](RemoteConfigManager& m) { return m.GetString("Obj", ""); }, "", R"({"x":[1,2]})"},
    };
    StartModule();
    EXPECT_EQ(rc->GetMode(), RemoteConfigMode::Local);
    // No frame has been stepped yet, so this pass sees the local asset and the defaults alone.
    for (const auto& c : cases) EXPECT_EQ(c.read(*rc), c.beforeActivation) << c.what;
    // The fetch answers on one frame and the activation that follows it on the next, so three
    // frames cover both.
    Frames(3);
    ASSERT_TRUE(rc->IsInitalized());
    EXPECT_EQ(rc->GetMode(), RemoteConfigMode::Remote);
    for (const auto& c : cases) EXPECT_EQ(c.read(*rc), c.afterActivation) << c.what;
    // HasKey looks at both sources: S exists remotely only, LS locally only.
    EXPECT_TRUE(rc->HasKey("S"));
    EXPECT_TRUE(rc->HasKey("LS"));
    EXPECT_FALSE(rc->HasKey("Missing"));
}

// A remote value hides the local one even when it cannot be converted. GetInt("Bad", 5) meets the
// remote "abc" and returns 5, not the local 8.
TEST_F(RemoteConfigTest, ARemoteValueThatDoesNotConvertGivesTheDefaultWithAWarningNotTheLocalValue) {
    StartModule();
    Frames(3);
    struct Case {
        std::function<std::string()> read;
        std::string result;
        std::string warning;
    };
    // The lambdas read through the member rc, so the module must have been started before they
    // run.
    const std::vector<Case> cases = {
        {[&] { return std::to_string(rc->GetInt("Bad", 5)); }, "5",
         "[PELK][REMOTE]Bad can not be parsed into 'int'. Returning the default value."},
        {[&] { return Format::ToText(rc->GetFloat("S", 1.25f)); }, "1.25",
         "[PELK][REMOTE]S can not be parsed into 'float'. Returning the default value."},
        {[&] { return B(rc->GetBool("F", true)); }, "true",
         "[PELK][REMOTE]F can not be parsed into 'bool'. Returning the default value."},
    };
    for (const auto& c : cases) {
        // A new capture per case keeps an earlier case's warnings out of the check.
        LogCapture log;
        EXPECT_EQ(c.read(), c.result);
        EXPECT_TRUE(HasLine(log, LogLevel::Warning, c.warning)) << c.warning;
    }
}

TEST_F(RemoteConfigTest, LocalVariablesThatDoNotParseOrRepeatAKeyAreDropped) {
    // Replaces the fixture's asset before the module starts. Of the six entries, Maybe, Half and
    // Word do not parse and the second Flag repeats a key, which leaves two.
    res.Write("PelkConfigs/RemoteConfiguration", R"({"type": "RemoteConfiguration", "Variables": [
      {"Key": "Flag", "StringValue": "TrUe", "Type": "Bool"},
      {"Key": "Maybe", "StringValue": "maybe", "Type": "Bool"},
      {"Key": "Half", "StringValue": "3.5", "Type": "Int"},
      {"Key": "Word", "StringValue": "abc", "Type": "Float"},
      {"Key": "Flag", "StringValue": "false", "Type": "Bool"},
      {"Key": "Spaced", "StringValue": " 12 ", "Type": "Int"}
    ]})");
    LogCapture log;
    StartModule();
    // The repeated Flag is reported with the same "Could not parse" text although "false" is a
    // valid Bool, so this message can also mean a duplicate key.
    for (const char* line : {"[PELK][REMOTE] Could not parse 'Maybe' value into Bool. Value: 'maybe'",
                             "[PELK][REMOTE] Could not parse 'Half' value into Int. Value: '3.5'",
                             "[PELK][REMOTE] Could not parse 'Word' value into Float. Value: 'abc'",
                             "[PELK][REMOTE] Could not parse 'Flag' value into Bool. Value: 'false'"})
        EXPECT_TRUE(HasLine(log, LogLevel::Error, line)) << line;
    EXPECT_TRUE(log.contains("[PELK][REMOTE] Setting default values."));
    EXPECT_EQ(rc->LocalVariables().size(), 2u);
    // The first Flag wins; had the second replaced it, this read would give false.
    EXPECT_TRUE(rc->GetBool("Flag", false));
    EXPECT_EQ(rc->GetInt("Spaced", 0), 12);
    EXPECT_EQ(rc->GetInt("Half", -1), -1);
    // The defaults keep the text as written in the asset, including its letter case and the spaces
    // around 12, even though the typed reads use the parsed values.
    EXPECT_EQ(rc->Defaults(), (std::map<std::string, std::string>{{"Flag", "TrUe"}, {"Spaced", " 12 "}}));
}

TEST_F(RemoteConfigTest, WithoutTheLocalAssetReadsGiveDefaultsUntilActivationThenRemoteValues) {
    res.Remove("PelkConfigs/RemoteConfiguration");
    LogCapture log;
    StartModule();
    EXPECT_TRUE(HasLine(log, LogLevel::Error,
                        "[PELK][REMOTE] No remote configuration is found in the project. Please create one under the "
                        "path \"Resources/PelkConfigs\" with the default name."));
    // DefaultParameter differs from Local: there is no local table at all, so reads return what
    // the caller passes in.
    EXPECT_EQ(rc->GetMode(), RemoteConfigMode::DefaultParameter);
    EXPECT_EQ(rc->GetInt("A", 1), 1);
    Frames(3);
    // Without an asset there is nothing to hand to the backend as defaults, but the fetch and the
    // activation go ahead.
    EXPECT_TRUE(RemoteConfigBackend::Get().defaults().empty());
    EXPECT_EQ(rc->GetMode(), RemoteConfigMode::Remote);
    EXPECT_EQ(rc->GetInt("A", 1), 7);
    // L existed only in the removed asset, so the caller's default still applies after activation.
    EXPECT_EQ(rc->GetInt("L", 1), 1);
    EXPECT_EQ(finalizedCalls, 1);
}

// One scripted pair of fetch and activation results, with the state and log expected once the
// module has finished.
struct OutcomeCase {
    const char* name;
    std::string options;
    RemoteConfigMode mode;
    int readA;  // GetInt("A", 1) afterwards
    bool lastFetchWritten;
    std::vector<std::string> errors;
    bool failedFetchLine;
};

TEST_F(RemoteConfigTest, FetchAndActivationOutcomes) {
    // Activation is tried even after a failed fetch, and its result decides the mode. With
    // earlier-fetch, older values become active and A reads 7. With nothing fetched before, the
    // mode is still Remote but no remote key exists, so A falls back to the local 3. The fetch
    // date depends on the fetch alone, so it is written even when activation fails. If both fail,
    // only the fetch error is logged.
    const std::vector<OutcomeCase> cases = {
        {"both succeed", "fetch=ok,activate=ok", RemoteConfigMode::Remote, 7, true, {}, false},
        {"activation fails after a good fetch", "activate=fail,activate-error=disk full", RemoteConfigMode::Local, 3,
         true, {"[PELK][REMOTE] Activate task faulted with: disk full"}, false},
        {"fetch fails, earlier values activated", "fetch=fail,fetch-error=offline,earlier-fetch",
         RemoteConfigMode::Remote, 7, false, {"[PELK][REMOTE] Fetch task faulted with: offline"}, true},
        {"fetch fails with nothing fetched before", "fetch=fail,fetch-error=offline", RemoteConfigMode::Remote, 3,
         false, {"[PELK][REMOTE] Fetch task faulted with: offline"}, true},
        {"both fail", "fetch=fail,fetch-error=offline,activate=fail", RemoteConfigMode::Local, 3, false,
         {"[PELK][REMOTE] Fetch task faulted with: offline"}, false},
    };
    for (const auto& c : cases) {
        RemoteConfigBackend::DefaultSettings() = {};
        ASSERT_EQ(RemoteConfigBackend::ConfigureFromJson(kRemoteValues), "");
        ASSERT_EQ(RemoteConfigBackend::Configure(c.options), "") << c.name;
        // Drops the date written by an earlier case, which would otherwise make the HasKey check
        // pass for a failed fetch.
        PlayerPrefs::SetStore(nullptr);
        World w;
        finalizedCalls = initializedRaised = 0;
        LogCapture log;
        StartModule();
        EXPECT_FALSE(rc->IsInitalized()) << c.name;
        for (int i = 0; i < 4; ++i) w.Step(1.f / 60);
        EXPECT_TRUE(rc->IsInitalized()) << c.name;
        // A failed fetch or activation still finishes the module, and each event is raised once,
        // so modules waiting for it are not held up.
        EXPECT_EQ(initializedRaised, 1) << c.name;
        EXPECT_EQ(finalizedCalls, 1) << c.name;
        EXPECT_EQ(rc->GetMode(), c.mode) << c.name;
        EXPECT_EQ(rc->GetInt("A", 1), c.readA) << c.name;
        EXPECT_EQ(PlayerPrefs::HasKey(RemoteConfigManager::LastFetchDateKey), c.lastFetchWritten) << c.name;
        std::vector<std::string> errors;
        for (auto& l : log.lines())
            if (l.level == LogLevel::Error) errors.push_back(l.text);
        // Comparing the whole list also catches additional errors, not just missing ones.
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(log.contains("[PELK][REMOTE] Failed to fetch new configs, but activated the most up to date values"),
                  c.failedFetchLine)
            << c.name;
        // w is destroyed at the end of this iteration and takes the module with it, so the pointer
        // is dropped first.
        rc = nullptr;
    }
}

TEST_F(RemoteConfigTest, ASuccessfulFetchStoresTheLocalDateAsItsBinaryText) {
    StartModule();
    Frames(3);
    DateTime stored;
    ASSERT_TRUE(DateTime::TryParseBinaryText(PlayerPrefs::GetString(RemoteConfigManager::LastFetchDateKey), stored));
    EXPECT_EQ(stored.Kind(), DateTimeKind::Local);
    // The equality is exact because the manual clock does not move when frames are stepped.
    EXPECT_EQ(stored, DateTime::Now());
}

TEST_F(RemoteConfigTest, WithoutTheBackendTheModuleFinishesAtOnceInLocalMode) {
    ASSERT_EQ(RemoteConfigBackend::Configure("unconfigured"), "");
    LogCapture log;
    std::vector<std::string> order;
    // Built by hand instead of through StartModule so that the handlers can record their order.
    // Initialized must be raised when IsInitalized() is already true, and before
    // ModuleInitialized.
    rc = world.CreateObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    rc->Initialized().Add([&] { order.push_back(rc->IsInitalized() ? "initialized(ready)" : "initialized"); });
    rc->ModuleInitialized.Add([&](BaseInitializer&) { order.push_back("finalized"); });
    rc->Initialize();
    rc->StartInit();
    // No frame is stepped before this check: without a backend the module completes within
    // StartInit.
    EXPECT_EQ(order, (std::vector<std::string>{"initialized(ready)", "finalized"}));
    EXPECT_TRUE(HasLine(log, LogLevel::Warning,
                        "[PELK][REMOTE] No Firebase configuration found in project. Can't start Firebase."));
    EXPECT_TRUE(log.contains("[PELK][REMOTE] Fetching remote tasks."));
    EXPECT_EQ(rc->GetMode(), RemoteConfigMode::Local);
    EXPECT_EQ(rc->GetInt("A", 1), 3);
    EXPECT_TRUE(RemoteConfigBackend::UserPropertyCalls().empty());
}

TEST_F(RemoteConfigTest, DebugModeLiftsTheFetchThrottling) {
    struct Case {
        bool debug;
        uint64_t minimumInterval;
        TimeSpan cacheExpiration;
    };
    // The 30 minutes appear twice, as the 1800000 ms minimum interval in the settings and as the
    // cache expiration passed to the fetch. Debug mode has to zero both; the 60000 ms fetch
    // time-out stays the same.
    for (const Case& c : {Case{false, 1800000, TimeSpan::FromMinutes(30)}, Case{true, 0, TimeSpan::Zero}}) {
        res.Write("PelkConfigs/RemoteConfiguration",
                  std::string(R"({"type": "RemoteConfiguration", "DebugMode": )") + (c.debug ? "true" : "false") +
                      R"(, "Variables": [{"Key": "L", "StringValue": "4", "Type": "Int"}]})");
        PlayerPrefs::SetStore(nullptr);
        World w;
        LogCapture log;
        StartModule();
        auto& backend = RemoteConfigBackend::Get();
        ASSERT_EQ(backend.settingsCalls().size(), 1u);
        EXPECT_EQ(backend.settingsCalls()[0], (RemoteConfigSettings{60000, c.minimumInterval}));
        ASSERT_EQ(backend.fetchCalls().size(), 1u);
        EXPECT_EQ(backend.fetchCalls()[0], c.cacheExpiration);
        EXPECT_EQ(backend.defaults(), (std::map<std::string, std::string>{{"L", "4"}}));
        // The backend answers on a later frame, so one step is needed before the confirmation
        // lines at the end of the expected list can appear.
        w.Step(1.f / 60);
        EXPECT_EQ(LinesStartingWith(log, "[PELK][REMOTE] "),
                  (std::vector<std::string>{"[PELK][REMOTE] Setting default values.",
                                            "[PELK][REMOTE] Fetching remote tasks.",
                                            "[PELK][REMOTE] Set Firebase user property for Remote Config Fetch with: never",
                                            "[PELK][REMOTE] New configs are set.", "[PELK][REMOTE] Defaults are set."}));
        rc = nullptr;
    }
}

TEST_F(RemoteConfigTest, LastFetchUserPropertyReportsTheAgeOfThePreviousGoodFetch) {
    // With a span, the stored date is that far before the fixed clock. Without one, the text is
    // stored as it is, and an empty text leaves the key unset.
    struct Case {
        std::optional<TimeSpan> sinceLastFetch;
        std::string stored;  // used when no span is given
        std::string value;
    };
    // The age is reported in whole days, rounded down: 3 days 5 hours gives 3, and 23 hours 59
    // minutes gives 0. A missing or unreadable date gives "never".
    const std::vector<Case> cases = {
        {std::nullopt, "", "never"},
        {TimeSpan(3, 5, 0, 0), "", "3"},
        {TimeSpan(0, 23, 59, 0), "", "0"},
        {std::nullopt, "garbage", "never"},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetStore(nullptr);
        RemoteConfigBackend::UserPropertyCalls().clear();
        if (c.sinceLastFetch)
            PlayerPrefs::SetString(RemoteConfigManager::LastFetchDateKey, (DateTime::Now() - *c.sinceLastFetch).ToBinaryText());
        else if (!c.stored.empty())
            PlayerPrefs::SetString(RemoteConfigManager::LastFetchDateKey, c.stored);
        World w;
        LogCapture log;
        StartModule();
        // Checked without stepping a frame: the property is sent during the start, before the new
        // fetch can overwrite the stored date.
        EXPECT_TRUE(log.contains("[PELK][REMOTE] Set Firebase user property for Remote Config Fetch with: " + c.value));
        EXPECT_EQ(RemoteConfigBackend::UserPropertyCalls(),
                  (std::vector<std::pair<std::string, std::string>>{{"last_rc_fetch", c.value}}));
        rc = nullptr;
    }
}

TEST_F(RemoteConfigTest, ContinuationsWaitForTheBackendsLatencyInRealTime) {
    ASSERT_EQ(RemoteConfigBackend::Configure("latency=0.5"), "");
    World w;
    StartModule();
    Time::setTimeScale(0);  // real time still runs
    // 50 steps of 0.01 s reach about 0.5 s, when at most the fetch has answered. The next 60 bring
    // the total to 1.1 s, past the activation at about 1 s. With a time scale of 0, waiting on
    // scaled time would never finish.
    for (int i = 0; i < 50; ++i) w.Step(0.01f);
    EXPECT_FALSE(rc->IsInitalized());  // the fetch answers after 0.5 s, the activation 0.5 s later
    for (int i = 0; i < 60; ++i) w.Step(0.01f);
    EXPECT_TRUE(rc->IsInitalized());
    EXPECT_EQ(rc->GetInt("A", 1), 7);
}

TEST_F(RemoteConfigTest, TheRootSendsFirstSessionOnceRemoteConfigurationHasFinished) {
    // The recorded events are static, so those of earlier tests are cleared before the sequence is
    // compared.
    RecordingAnalytics::events().clear();
    res.Write("PelkConfigs/AppConfiguration", R"({"type": "PelkAppConfiguration"})");
    res.Write("Initializers/Analytics", ModuleTemplate("RecordingAnalytics", "AnalyticsManager", "[]", true));
    res.Write("Initializers/Consent", ModuleTemplate("ScriptedConsent", "ConsentInitializer", "[]", true));
    // This module finishes only when the test calls FinalizeInit, which lets the test hold back
    // the remote configuration that depends on it.
    res.Write("Initializers/Firebase", ModuleTemplate("ScriptedModule", "FirebaseWrapper"));
    res.Write("Initializers/RemoteConfigManager", R"({"components": [{"type": "RemoteConfigManager"}]})");
    LogCapture log;
    PelkCore* core = world.CreateObject("PelkCore")->AddComponent<PelkCore>();
    // The manager can be read while its start is still held back, since the local asset is already
    // loaded.
    EXPECT_EQ(PelkCore::RemoteConfigManager()->GetInt("A", 1), 3);  // the local asset before any fetch
    EXPECT_TRUE(log.contains("[PELK] Skipping module initialization RemoteConfigManager. It has 1 more "
                             "dependencies to be initialized."));
    // Stepping frames alone must not start the manager; its dependency is still open.
    Frames(5);
    EXPECT_FALSE(core->IsModuleFinalized(PelkModuleKey::RemoteConfigManager));
    // Finishing the dependency starts the manager within this call, as the log check before the
    // next frame shows.
    core->ActiveInitializer(PelkModuleKey::FirebaseWrapper)->FinalizeInit();
    EXPECT_TRUE(log.contains("[PELK] Starting initialization for RemoteConfigManager"));
    Frames(3);
    EXPECT_TRUE(core->IsModuleFinalized(PelkModuleKey::RemoteConfigManager));
    EXPECT_EQ(PelkCore::RemoteConfigManager()->GetInt("A", 1), 7);
    // Pins the order: FirstSession comes last, after the session and retention events.
    EXPECT_EQ(RecordingAnalytics::ids(), (std::vector<std::string>{"NewSession", "retention_0", "FirstSession"}));
    EXPECT_EQ(log.count("[PELK] All modules are initialized. Module Count: 4"), 1);
}

TEST(RemoteConfigKeys, TheTableHoldsSixtyNineDistinctKeys) {
    // A set drops repeats, so the size counts distinct keys rather than table rows.
    std::set<std::string_view> keys;
    for (const auto& k : AllRemoteKeys) keys.insert(k.key);
    EXPECT_EQ(keys.size(), 69u);
    // The lookup compares letter for letter, so respelling this key in the table fails the test.
    EXPECT_TRUE(keys.count("TiggerInterstitialOnServe"));
    for (const auto& k : AllRemoteKeys) {
        // Text needs no parsing. For the other types, the default in the table must convert to the
        // declared type, or Make returns no value.
        if (k.type == RemoteVariableType::String) continue;
        EXPECT_TRUE(RemoteVariable::Make(std::string(k.key), std::string(k.defaultValue), false, k.type).has_value())
            << k.key;
    }
}
