#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/World.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/GameAnalyticsSdk.h"
#include "platform/vendors/RemoteConfigBackend.h"
#include "platform/vendors/SocialSdk.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class AnalyticsStandInsTest : public ::testing::Test {
protected:
    World world;
    void frames(int n) { for (int i = 0; i < n; ++i) world.Step(1.f / 60.f); }
};

// A journal file of its own per test, removed afterwards.
struct TempJournal {
    // The test's name keeps the files of different tests apart. current_test_info() is null
    // outside a running test, so a TempJournal can only be made inside a test or its fixture.
    fs::path path = fs::temp_directory_path() /
                    ("gorvenna-journal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
    TempJournal() {
        // Opening appends to a file that exists, so lines left by an aborted run would otherwise
        // be counted with this test's own.
        fs::remove(path);
        EXPECT_TRUE(AnalyticsJournal::Open(path));
    }
    ~TempJournal() {
        // The journal is shared by the process. Left open, it would go on taking the events of
        // later tests after its file was removed.
        AnalyticsJournal::Close();
        fs::remove(path);
    }
    // Reads the file while the journal may still be open, so an event has to reach the disk before
    // its log call returns. ordered_json keeps the keys in file order, which lets the tests
    // compare dump() as text, and parse throws on a malformed line, which fails the test.
    std::vector<nlohmann::ordered_json> lines() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::ordered_json::parse(l));
        return out;
    }
};
}  // namespace

TEST_F(AnalyticsStandInsTest, DependencyCheckAnswersAfterTheSetFramesWithTheSetStatus) {
    struct Case {
        int frames;
        DependencyStatus status;
    };
    for (Case c : {Case{1, DependencyStatus::Available}, Case{4, DependencyStatus::UnavailableUpdating}}) {
        // A world of its own gives each case a fresh backend, so Get() has to come after it. The
        // fixture's world is not stepped here.
        World w;
        auto& backend = AnalyticsBackend::Get();
        backend.settings().readyAfterFrames = c.frames;
        backend.settings().dependencyStatus = c.status;
        std::optional<DependencyStatus> answer;
        backend.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
        EXPECT_FALSE(answer);  // never inside the call
        // Stops one step short of the answer. With 4 frames this makes three silent steps and the
        // step after the loop answers; with 1 frame the loop does not run and the first step
        // answers.
        for (int i = 1; i < c.frames; ++i) w.Step(0.01f);
        EXPECT_FALSE(answer) << c.frames;
        w.Step(0.01f);
        ASSERT_TRUE(answer) << c.frames;
        EXPECT_EQ(*answer, c.status);
    }
}

TEST_F(AnalyticsStandInsTest, NeverReadyBackendNeverAnswers) {
    auto& backend = AnalyticsBackend::Get();
    backend.settings().neverReady = true;
    bool answered = false;
    backend.CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; });
    frames(100);
    EXPECT_FALSE(answered);
    // The request is counted when it is made, even though its callback never runs.
    EXPECT_EQ(backend.dependencyChecks(), 1);
}

TEST_F(AnalyticsStandInsTest, JournalHasOneLinePerEventWithParametersInOrder) {
    TempJournal journal;
    // The parameter's type decides how it is written: int64_t{3} appears as 3 in the journal, and
    // 0.025 stays a number instead of becoming text.
    AnalyticsBackend::Get().LogEvent("ad_impression", {{"ad_platform", "AppLovin"}, {"value", 0.025}, {"count", int64_t{3}}});
    AnalyticsBackend::Get().LogEvent("NewSession");
    // "z" is put before "a" on purpose: a container that sorts its keys would swap them and fail
    // the comparison below.
    SocialSdk::Get().LogAppEvent("level-up", 2.5f, SocialSdk::Parameters{{"z", "1"}, {"a", "2"}});
    GameAnalyticsSdk::Get().NewDesignEvent("level-up:2");

    auto lines = journal.lines();
    ASSERT_EQ(lines.size(), 4u);
    // The parameter called "value" stays among the parameters and the outer value is null. The
    // outer one holds the number passed beside the event name, as the 2.5 of the third line shows.
    EXPECT_EQ(lines[0].dump(),
              R"({"provider":"firebase","event":"ad_impression","value":null,)"
              R"("parameters":{"ad_platform":"AppLovin","value":0.025,"count":3}})");
    // An event without parameters writes null, not an empty object.
    EXPECT_EQ(lines[1].dump(), R"({"provider":"firebase","event":"NewSession","value":null,"parameters":null})");
    EXPECT_EQ(lines[2].dump(), R"({"provider":"facebook","event":"level-up","value":2.5,"parameters":{"z":"1","a":"2"}})");
    EXPECT_EQ(lines[3].dump(), R"({"provider":"gameanalytics","event":"level-up:2","value":null,"parameters":null})");
}

TEST_F(AnalyticsStandInsTest, JournalAppendsAcrossOpens) {
    fs::path p;
    {
        TempJournal journal;
        p = journal.path;
        AnalyticsBackend::Get().LogEvent("one");
        // Closes and reopens the file behind the back of the TempJournal, which stays alive. Its
        // destructor then closes the second opening and removes the file.
        AnalyticsJournal::Close();
        ASSERT_TRUE(AnalyticsJournal::Open(p));
        AnalyticsBackend::Get().LogEvent("two");
        EXPECT_EQ(journal.lines().size(), 2u);
    }
    EXPECT_FALSE(AnalyticsJournal::IsOpen());
    AnalyticsBackend::Get().LogEvent("closed");  // no journal: recorded only
    // The three are "one", "two" and "closed": the backend's own record does not depend on an open
    // journal.
    EXPECT_EQ(AnalyticsBackend::Get().events().size(), 3u);
}

TEST_F(AnalyticsStandInsTest, BackendRecordsUserPropertiesAndCrashSettings) {
    auto& backend = AnalyticsBackend::Get();
    backend.SetUserProperty("exp_name", "a");
    // The later value replaces the earlier one for reading, while the list of calls keeps both, so
    // the count below is 2.
    backend.SetUserProperty("exp_name", "b");
    EXPECT_EQ(backend.userProperty("exp_name"), "b");
    EXPECT_FALSE(backend.userProperty("exp_variant"));
    EXPECT_EQ(backend.userPropertyCalls().size(), 2u);
    EXPECT_TRUE(backend.IsCrashlyticsCollectionEnabled());
    backend.settings().crashCollectionEnabled = false;
    EXPECT_FALSE(backend.IsCrashlyticsCollectionEnabled());
}

TEST_F(AnalyticsStandInsTest, SocialSdkInitializesAfterTheSetFramesOrReportsFailure) {
    for (bool never : {false, true}) {
        World w;
        auto& sdk = SocialSdk::Get();
        sdk.settings().readyAfterFrames = 3;
        sdk.settings().neverReady = never;
        int completions = 0;
        // The completion runs in both cases, so it only says that the attempt is over.
        // IsInitialized() tells success from failure.
        sdk.Init([&] { ++completions; }, nullptr);
        w.Step(0.01f);
        w.Step(0.01f);
        EXPECT_EQ(completions, 0);
        w.Step(0.01f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sdk.IsInitialized(), !never);
        // Ten more steps show that the completion is not repeated and that a failed start does not
        // turn into a success later.
        for (int i = 0; i < 10; ++i) w.Step(0.01f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sdk.IsInitialized(), !never);
    }
}

TEST_F(AnalyticsStandInsTest, SocialSdkRecordsTrackingAndReportsItsScreensOverTheGame) {
    auto& sdk = SocialSdk::Get();
    std::vector<bool> shown;
    // The completion may be null. The other callback gets whether the game is shown, the opposite
    // of what SimulateGameHidden takes, so hiding and then showing gives false, true.
    sdk.Init(nullptr, [&](bool isGameShown) { shown.push_back(isGameShown); });
    EXPECT_FALSE(sdk.advertiserTrackingEnabled());
    sdk.SetAdvertiserTrackingEnabled(true);
    EXPECT_EQ(sdk.advertiserTrackingEnabled(), true);
    sdk.SimulateGameHidden(true);
    sdk.SimulateGameHidden(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(AnalyticsStandInsTest, GameAnalyticsSdkInitializesAfterTheSetFrames) {
    auto& sdk = GameAnalyticsSdk::Get();
    sdk.settings().readyAfterFrames = 2;
    // Sent before Initialize() and still recorded. The event keeps the state of the SDK at the
    // time of the call, so it stays marked as uninitialized after the SDK is ready.
    sdk.NewDesignEvent("early");
    sdk.Initialize();
    frames(1);
    EXPECT_FALSE(sdk.IsInitialized());
    frames(1);
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.NewDesignEvent("late", 4.f);
    ASSERT_EQ(sdk.events().size(), 2u);
    EXPECT_FALSE(sdk.events()[0].sdkInitialized);
    EXPECT_TRUE(sdk.events()[1].sdkInitialized);
    EXPECT_EQ(sdk.events()[1].value, 4.f);
}

TEST(AnalyticsStandInsConfigureTest, OptionTextsSetTheDefaultsOrNameTheProblem) {
    // These are copies of defaults that live as long as the process. Without restoring them at the
    // end, later worlds would start with the values set here.
    auto saved = AnalyticsBackend::DefaultSettings();
    auto savedSocial = SocialSdk::DefaultSettings();
    EXPECT_EQ(AnalyticsBackend::Configure("ready-frames=5,dependency=UnavailableOther,crashlytics=false"), "");
    EXPECT_EQ(AnalyticsBackend::DefaultSettings().readyAfterFrames, 5);
    EXPECT_EQ(AnalyticsBackend::DefaultSettings().dependencyStatus, DependencyStatus::UnavailableOther);
    EXPECT_FALSE(AnalyticsBackend::DefaultSettings().crashCollectionEnabled);
    {
        World w;  // a new backend starts from the defaults
        EXPECT_EQ(AnalyticsBackend::Get().settings().readyAfterFrames, 5);
    }
    // An empty result means the text was accepted; otherwise the result describes the problem.
    // Both an unknown value and an unknown key are refused.
    EXPECT_NE(AnalyticsBackend::Configure("dependency=Broken"), "");
    EXPECT_NE(AnalyticsBackend::Configure("speed=2"), "");
    EXPECT_EQ(AnalyticsBackend::DefaultSettings().readyAfterFrames, 5);  // a bad text changes nothing
    EXPECT_EQ(SocialSdk::Configure("never-ready"), "");
    EXPECT_TRUE(SocialSdk::DefaultSettings().neverReady);
    EXPECT_NE(GameAnalyticsSdk::Configure("ready-frames=-1"), "");
    // The checks above are all EXPECT, which go on after a failure, so the defaults are restored
    // even when one fails. GameAnalyticsSdk needs no copy because its only text here is one that
    // must be refused.
    AnalyticsBackend::DefaultSettings() = saved;
    SocialSdk::DefaultSettings() = savedSocial;
}

TEST_F(AnalyticsStandInsTest, UserPropertiesFromTheRemoteConfigurationSideReachThisSide) {
    // Set through one class and read through the other: both work on the same set of user
    // properties.
    RemoteConfigBackend::SetUserProperty("last_rc_fetch", "never");
    EXPECT_EQ(AnalyticsBackend::Get().userProperty("last_rc_fetch"), "never");
}
