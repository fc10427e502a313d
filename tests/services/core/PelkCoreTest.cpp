/*
 * Drives PelkCore through whole launches with scripted modules, a hand-set clock and templates
 * written by each test. The first half covers module start: dependency order, re-entrant
 * completion, rejected templates, a second root and fallback managers. The second half covers what
 * a launch reports: session count, first session, retention days and session time. Launch does the
 * work inside AddComponent, so most tests write templates, launch, and then read the log or the
 * recorded events. Saved preferences carry over from one launch to the next, and that makes the
 * second launch a later session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"
#include "services/contracts/DummyAdManager.h"
#include "services/contracts/DummyAnalyticsManager.h"
#include "services/contracts/DummyRemoteConfigManager.h"
#include "services/contracts/DummyUIManager.h"
#include "services/core/PelkCore.h"
#include "services/core/CoreTestModules.h"
#include "services/core/ServicesTestSupport.h"

using namespace engine;
using namespace pelk;
using namespace services_test;

namespace {

// Noon leaves room on both sides: 5 hours later is still 10 March, while 12.5 hours later is 00:30
// on 11 March.
const DateTime kFirstDay(2024, 3, 10, 12, 0, 0, DateTimeKind::Utc);

class PelkCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        // The list is static, so it may still hold events of an earlier test.
        RecordingAnalytics::events().clear();
        clock = std::make_shared<ManualClock>(kFirstDay);
        Clock::SetCurrent(clock);
        // Launches find a configuration by default; the test for a missing one removes this entry
        // again.
        res.Write("PelkConfigs/AppConfiguration", R"({"type": "PelkAppConfiguration"})");
    }
    void TearDown() override {
        // The world goes first, so the root is destroyed while the test's clock and store are
        // still in place.
        world.reset();
        Clock::SetCurrent(nullptr);
        PlayerPrefs::SetStore(nullptr);
    }

    // The smallest configuration that reports events: analytics and consent, both finishing at once.
    void WriteMinimalModules() {
        res.Write("Initializers/Analytics", ModuleTemplate("RecordingAnalytics", "AnalyticsManager", "[]", true));
        res.Write("Initializers/Consent", ModuleTemplate("ScriptedConsent", "ConsentInitializer", "[]", true));
    }

    // One launch of the app: a fresh world whose boot object carries the root.
    PelkCore* Launch() {
        // The old world must be gone before the new one is made. Otherwise the old root would
        // still be the instance, and the new one would take itself for a duplicate and remove
        // itself. Preferences, templates and recorded events are left alone.
        world.reset();
        world = std::make_unique<World>();
        // The modules start inside this call. On return, those that finish at once are finalized
        // and the session events have been sent.
        return world->CreateObject("PelkCore")->AddComponent<PelkCore>();
    }

    template <class T>
    T* Module(PelkModuleKey key) {
        // Needs a live root. The cast gives null when the module is of another type, which one
        // test uses to tell the remote configuration from the rest.
        return dynamic_cast<T*>(PelkCore::Instance()->ActiveInitializer(key));
    }

    TempResources res;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<World> world;
};

// Here n is the number of dependencies still open. One that is listed twice counts twice.
std::string Skip(const char* key, int n) {
    return "[PELK] Skipping module initialization " + std::string(key) + ". It has " + std::to_string(n) +
           " more dependencies to be initialized.";
}
std::string Start(const char* key) { return std::string("[PELK] Starting initialization for ") + key; }
std::string Done(const char* key) { return std::string("[PELK] Finalized initialization for ") + key; }

}  // namespace

// Six modules cover the cases that matter: some finish inside their start, some later by hand, and
// some wait for others. The exact log lines show how the passes nest.
TEST_F(PelkCoreTest, StartsModulesInDependencyOrderWithReentrantCompletions) {
    res.Write("Initializers/01_Ad", ModuleTemplate("ScriptedModule", "AdManager", R"(["ConsentInitializer"])", true));
    res.Write("Initializers/02_Analytics", ModuleTemplate("RecordingAnalytics", "AnalyticsManager", "[]", true));
    res.Write("Initializers/03_Consent", ModuleTemplate("ScriptedConsent", "ConsentInitializer"));
    res.Write("Initializers/04_GA",
              ModuleTemplate("ScriptedModule", "GameAnalyticsWrapper", R"(["ConsentInitializer"])", true));
    res.Write("Initializers/05_Remote",
              ModuleTemplate("ScriptedRemoteConfig", "RemoteConfigManager", R"(["FirebaseWrapper"])"));
    res.Write("Initializers/06_Firebase", ModuleTemplate("ScriptedModule", "FirebaseWrapper"));

    LogCapture log;
    PelkCore* core = Launch();
    ASSERT_EQ(PelkCore::Instance(), core);

    // The number prefixes make the order easy to follow: passes visit the modules from 01 to 06,
    // and the expected lines below depend on that.
    EXPECT_EQ(LinesStartingWith(log, "[CORE] Found initializer: "),
              (std::vector<std::string>{
                  "[CORE] Found initializer: 01_Ad (services_test::ScriptedModule, gorvenna_game)",
                  "[CORE] Found initializer: 02_Analytics (services_test::RecordingAnalytics, gorvenna_game)",
                  "[CORE] Found initializer: 03_Consent (services_test::ScriptedConsent, gorvenna_game)",
                  "[CORE] Found initializer: 04_GA (services_test::ScriptedModule, gorvenna_game)",
                  "[CORE] Found initializer: 05_Remote (services_test::ScriptedRemoteConfig, gorvenna_game)",
                  "[CORE] Found initializer: 06_Firebase (services_test::ScriptedModule, gorvenna_game)",
              }));
    // Analytics finishes inside its start: the inner pass starts consent and Firebase, then the outer
    // pass goes on and skips what is already started.
    EXPECT_EQ(LinesStartingWith(log, "[PELK] "),
              (std::vector<std::string>{
                  Skip("AdManager", 1), Start("AnalyticsManager"), Done("AnalyticsManager"),
                  Skip("AdManager", 1), Start("ConsentInitializer"), Skip("GameAnalyticsWrapper", 1),
                  Skip("RemoteConfigManager", 1), Start("FirebaseWrapper"),
                  Skip("GameAnalyticsWrapper", 1), Skip("RemoteConfigManager", 1),
              }));

    log.clear();
    std::vector<PelkModuleKey> raised;
    // Hooked up after the launch, so the completion of analytics, which came earlier, is not in
    // the list.
    core->ModuleInitialized.Add([&](PelkModuleKey k) { raised.push_back(k); });
    Module<ScriptedConsent>(PelkModuleKey::ConsentInitializer)->FinalizeInit();
    // RemoteConfigManager is skipped three times because three passes are nested. Consent
    // finishing begins the first, which starts AdManager; that finishes at once and begins the
    // second, which starts GameAnalyticsWrapper; that begins the third. Each pass then goes on to
    // RemoteConfigManager, which still waits for Firebase.
    EXPECT_EQ(LinesStartingWith(log, "[PELK] "),
              (std::vector<std::string>{
                  Done("ConsentInitializer"), Start("AdManager"), Done("AdManager"), Start("GameAnalyticsWrapper"),
                  Done("GameAnalyticsWrapper"), Skip("RemoteConfigManager", 1), Skip("RemoteConfigManager", 1),
                  Skip("RemoteConfigManager", 1),
              }));
    // Consent comes first although the other two finish during the pass it set off, so the event
    // is raised before that pass starts anything.
    EXPECT_EQ(raised, (std::vector<PelkModuleKey>{PelkModuleKey::ConsentInitializer, PelkModuleKey::AdManager,
                                                  PelkModuleKey::GameAnalyticsWrapper}));
    EXPECT_TRUE(core->IsModuleFinalized(PelkModuleKey::GameAnalyticsWrapper));
    EXPECT_FALSE(core->IsModuleFinalized(PelkModuleKey::RemoteConfigManager));

    log.clear();
    Module<ScriptedModule>(PelkModuleKey::FirebaseWrapper)->FinalizeInit();
    // RemoteConfigManager starts but does not finish, so the line about all modules must not
    // appear yet.
    EXPECT_EQ(LinesStartingWith(log, "[PELK] "),
              (std::vector<std::string>{Done("FirebaseWrapper"), Start("RemoteConfigManager")}));

    log.clear();
    Module<ScriptedRemoteConfig>(PelkModuleKey::RemoteConfigManager)->BecomeReady();
    EXPECT_EQ(LinesStartingWith(log, "[PELK] "),
              (std::vector<std::string>{Done("RemoteConfigManager"),
                                        "[PELK] All modules are initialized. Module Count: 6"}));
    // Many passes have gone over these modules by now, yet none was started a second time.
    for (PelkModuleKey k : core->ModuleKeys()) {
        EXPECT_EQ(Module<ScriptedModule>(k)->starts, 1) << ToString(k);
        EXPECT_TRUE(core->IsModuleFinalized(k)) << ToString(k);
    }
    // A second FinalizeInit finds no handler and changes nothing.
    log.clear();
    Module<ScriptedModule>(PelkModuleKey::AdManager)->FinalizeInit();
    EXPECT_TRUE(LinesStartingWith(log, "[PELK]").empty());
}

// The eight modules of the game, in the game's template order; the three slow ones finish in every order.
TEST_F(PelkCoreTest, EightModulesReportAllInitializedExactlyOnceWhateverTheFinishOrder) {
    // RemoteConfigManager depends on Firebase and so comes after it in each row. The other three
    // permutations would finish it before it had started.
    const std::vector<std::vector<const char*>> orders = {
        {"FirebaseWrapper", "RemoteConfigManager", "AppsFlyerWrapper"},
        {"AppsFlyerWrapper", "FirebaseWrapper", "RemoteConfigManager"},
        {"FirebaseWrapper", "AppsFlyerWrapper", "RemoteConfigManager"},
    };
    for (const auto& order : orders) {
        // Each round begins as a first launch, whatever the round before it saved.
        PlayerPrefs::SetStore(nullptr);
        res.Write("Initializers/AdManager", ModuleTemplate("ScriptedModule", "AdManager", R"(["ConsentInitializer"])", true));
        res.Write("Initializers/AdjustInitializer", ModuleTemplate("ScriptedModule", "AppsFlyerWrapper"));
        res.Write("Initializers/AnalyticsManager", ModuleTemplate("RecordingAnalytics", "AnalyticsManager", "[]", true));
        res.Write("Initializers/ConsentInitializer", ModuleTemplate("ScriptedConsent", "ConsentInitializer", "[]", true));
        res.Write("Initializers/FacebookInitializer", ModuleTemplate("ScriptedModule", "FacebookWrapper", "[]", true));
        res.Write("Initializers/FirebaseInitializer", ModuleTemplate("ScriptedModule", "FirebaseWrapper"));
        res.Write("Initializers/GAInitializer",
                  ModuleTemplate("ScriptedModule", "GameAnalyticsWrapper", R"(["ConsentInitializer"])", true));
        res.Write("Initializers/RemoteConfigManager",
                  ModuleTemplate("ScriptedRemoteConfig", "RemoteConfigManager", R"(["FirebaseWrapper"])"));
        LogCapture log;
        PelkCore* core = Launch();
        for (const char* name : order) {
            for (PelkModuleKey k : core->ModuleKeys())
                if (ToString(k) == name) {
                    // The remote configuration needs BecomeReady, which also sets its flag and
                    // raises its event; FinalizeInit alone would only tell the core that it is
                    // done.
                    if (auto* r = Module<ScriptedRemoteConfig>(k)) r->BecomeReady();
                    else Module<ScriptedModule>(k)->FinalizeInit();
                }
        }
        EXPECT_EQ(log.count("[PELK] All modules are initialized. Module Count: 8"), 1) << order[0];
        // Looks for the line with any module count, so an early report with a smaller number would
        // fail as well.
        EXPECT_EQ(LinesStartingWith(log, "[PELK] All modules").size(), 1u);
        for (PelkModuleKey k : core->ModuleKeys()) EXPECT_EQ(Module<ScriptedModule>(k)->starts, 1) << ToString(k);
        EXPECT_EQ(log.count(Start("AdManager")), 1);
    }
}

TEST_F(PelkCoreTest, AModuleWaitingForAMissingKeyNeverStarts) {
    WriteMinimalModules();
    // No template carries FacebookWrapper, so nothing can ever strike this dependency.
    res.Write("Initializers/Orphan", ModuleTemplate("ScriptedModule", "AdManager", R"(["FacebookWrapper"])", true));
    LogCapture log;
    PelkCore* core = Launch();
    EXPECT_EQ(Module<ScriptedModule>(PelkModuleKey::AdManager)->starts, 0);
    EXPECT_GE(log.count(Skip("AdManager", 1)), 2);  // once per pass
    // Analytics and consent are done, but a single unfinished module is enough to hold this line
    // back.
    EXPECT_EQ(log.count("[PELK] All modules are initialized. Module Count: 3"), 0);
    EXPECT_FALSE(core->IsModuleFinalized(PelkModuleKey::AdManager));
}

TEST_F(PelkCoreTest, ADuplicateKeyTemplateIsRejectedAndARepeatedDependencyIsStruckWhole) {
    WriteMinimalModules();
    res.Write("Initializers/Firebase", ModuleTemplate("ScriptedModule", "FirebaseWrapper"));
    res.Write("Initializers/Firebase2", ModuleTemplate("ScriptedModule", "FirebaseWrapper", "[]", true));
    // The same key is listed twice: the log counts two open dependencies, and one completion of
    // Firebase has to remove both. If only one were struck, the module would wait for ever.
    res.Write("Initializers/Remote", ModuleTemplate("ScriptedModule", "RemoteConfigManager",
                                                    R"(["FirebaseWrapper", "FirebaseWrapper"])", true));
    LogCapture log;
    PelkCore* core = Launch();
    EXPECT_TRUE(HasLine(log, LogLevel::Error,
                        "[PELK][CORE] The module template 'Firebase2' carries the key FirebaseWrapper of an earlier "
                        "template; it is rejected."));
    // Analytics, consent, the first Firebase and the remote configuration; the rejected template
    // takes no place.
    EXPECT_EQ(core->ModuleKeys().size(), 4u);
    EXPECT_GE(log.count(Skip("RemoteConfigManager", 2)), 1);

    Module<ScriptedModule>(PelkModuleKey::FirebaseWrapper)->FinalizeInit();
    EXPECT_TRUE(core->PendingDependencies(PelkModuleKey::RemoteConfigManager).empty());
    EXPECT_TRUE(core->IsModuleFinalized(PelkModuleKey::RemoteConfigManager));
    // The reported count leaves out the rejected template as well.
    EXPECT_EQ(log.count("[PELK] All modules are initialized. Module Count: 4"), 1);
}

TEST_F(PelkCoreTest, ASecondRootDestroysItselfAndLeavesTheFirstInCharge) {
    WriteMinimalModules();
    PelkCore* first = Launch();
    IAnalyticsManager* analytics = PelkCore::AnalyticsManager();
    GameObject* secondObject = world->CreateObject("PelkCore (2)");
    secondObject->AddComponent<PelkCore>();
    // The second root is still in the world until a step has run, so the lookup by name below
    // needs this.
    world->Step(1.f / 60);
    EXPECT_EQ(PelkCore::Instance(), first);
    EXPECT_EQ(PelkCore::AnalyticsManager(), analytics);
    // The second root must not count a session of its own, or every reload of the boot scene would
    // raise the number.
    EXPECT_EQ(PelkCore::SessionCount(), 1);
    EXPECT_EQ(world->Find("PelkCore (2)"), nullptr);
    EXPECT_EQ(first->ModuleKeys().size(), 2u);
}

TEST_F(PelkCoreTest, MissingModulesGetFallbacksAndMissingConsentLeavesItsDependentsWaiting) {
    res.Write("Initializers/Ad", ModuleTemplate("ScriptedModule", "AdManager", R"(["ConsentInitializer"])", true));
    // Takes away what SetUp wrote, so this launch has neither a configuration nor a consent
    // module.
    res.Remove("PelkConfigs/AppConfiguration");
    LogCapture log;
    PelkCore* core = Launch();

    EXPECT_TRUE(HasLine(log, LogLevel::Error,
                        "[PELK][CORE] No app configuration is found in the project. Please create one under the path "
                        "\"Resources/PelkConfigs\" with the default name."));
    EXPECT_EQ(core->Configuration(), nullptr);
    EXPECT_TRUE(log.containsSubstring("[PELK][CORE] No consent module is found"));
    EXPECT_EQ(PelkCore::ConsentManager(), nullptr);
    // The check for consent accepts a null manager and answers false, so missing consent is read
    // as not granted.
    EXPECT_FALSE(TrackingConsentGranted(PelkCore::ConsentManager()));

    // Four entries, because consent gets no fallback. The scripted module under the AdManager key
    // does not implement the ad interface, so the ad place is filled by the fallback too.
    ASSERT_EQ(core->ActiveManagers().size(), 4u);
    EXPECT_NE(dynamic_cast<DummyUIManager*>(core->ActiveManagers()[0]), nullptr);
    EXPECT_NE(dynamic_cast<DummyAnalyticsManager*>(core->ActiveManagers()[1]), nullptr);
    EXPECT_NE(dynamic_cast<DummyAdManager*>(core->ActiveManagers()[2]), nullptr);
    EXPECT_NE(dynamic_cast<DummyRemoteConfigManager*>(core->ActiveManagers()[3]), nullptr);
    // Initialized in list order.
    EXPECT_EQ(LinesStartingWith(log, "Dummy "),
              (std::vector<std::string>{"Dummy UI Manager initialized.", "Dummy Analytics Manager Initialized.",
                                        "Dummy Ad Manager Initialization."}));
    // The missing consent is not treated as finished: a module that depends on it stays unstarted.
    EXPECT_EQ(Module<ScriptedModule>(PelkModuleKey::AdManager)->starts, 0);
    EXPECT_TRUE(log.contains(Skip("AdManager", 1)));
    // The fallback analytics writes events to the log; the fallback remote configuration never
    // reports itself initialized, so the first-session event is never sent.
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, "[Analytics Event]: NewSession:1:0"));
    EXPECT_FALSE(log.containsSubstring("[Analytics Event]: FirstSession"));
    // Gives a delayed send one frame to happen before the check is repeated.
    world->Step(1.f / 60);
    EXPECT_FALSE(log.containsSubstring("[Analytics Event]: FirstSession"));
}

TEST_F(PelkCoreTest, ManagersArePickedFromTheRootAndItsChildren) {
    WriteMinimalModules();
    PelkCore* core = Launch();
    auto* analytics = Module<RecordingAnalytics>(PelkModuleKey::AnalyticsManager);
    auto* consent = Module<ScriptedConsent>(PelkModuleKey::ConsentInitializer);
    EXPECT_EQ(PelkCore::AnalyticsManager(), analytics);
    EXPECT_EQ(PelkCore::ConsentManager(), consent);
    // Real managers are initialized by the root as the fallbacks are, and only once.
    EXPECT_EQ(analytics->initializeCalls, 1);
    // The module's object hangs directly under the root's, so it moves and dies with the root.
    EXPECT_EQ(&analytics->transform().parent()->gameObject(), &core->gameObject());
    // With a consent module the list grows to five, and consent takes index 3, where the list of
    // four has the remote configuration.
    ASSERT_EQ(core->ActiveManagers().size(), 5u);
    EXPECT_EQ(core->ActiveManagers()[1], static_cast<IManager*>(analytics));
    EXPECT_EQ(core->ActiveManagers()[3], static_cast<IManager*>(consent));
}

// The getters are static and must work before the root exists or after it is gone. Consent is the
// exception: it answers null, so callers have to check it.
TEST_F(PelkCoreTest, GettersAnswerFallbacksWhileNoRootExists) {
    EXPECT_EQ(PelkCore::Instance(), nullptr);
    EXPECT_EQ(PelkCore::RemoteConfigManager()->GetInt("PlayerBaseCapacity", 5), 5);
    EXPECT_TRUE(PelkCore::AdManager()->IsRewardedAvailable());
    EXPECT_EQ(PelkCore::ConsentManager(), nullptr);
    LogCapture log;
    PelkCore::AnalyticsManager()->LogEvent({"Orphan"});
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, "[Analytics Event]: Orphan"));
}

TEST_F(PelkCoreTest, FirstLaunchCountsTheSessionAndReportsDayZeroOnce) {
    WriteMinimalModules();
    // Does not become ready by itself, so the test decides when the remote configuration reports
    // in.
    res.Write("Initializers/Remote", ModuleTemplate("ScriptedRemoteConfig", "RemoteConfigManager"));
    LogCapture log;
    PelkCore* core = Launch();
    EXPECT_TRUE(core->IsFirstSession());
    EXPECT_EQ(PelkCore::SessionCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetString(PelkCore::FirstLoginKey), kFirstDay.ToBinaryText());
    // This saved mark is what keeps day 0 from being reported again on the next launch.
    EXPECT_EQ(PlayerPrefs::GetInt("pelk-retention-d0-reported"), 1);
    EXPECT_TRUE(log.contains("[Pelk][Core] Login at d0"));
    EXPECT_TRUE(log.contains("[Pelk][Core] Reporting d0 retention"));

    auto& events = RecordingAnalytics::events();
    ASSERT_EQ(RecordingAnalytics::ids(), (std::vector<std::string>{"NewSession", "retention_0"}));
    EXPECT_EQ(events[0], (PelkAnalyticsEvent{"NewSession", 0, EventParameters{{"sessionCount", "1"}, {"sessionTime", "0"}}}));
    EXPECT_FALSE(events[1].Parameters.has_value());

    // "FirstSession" waits for the remote configuration to report itself initialized.
    Module<ScriptedRemoteConfig>(PelkModuleKey::RemoteConfigManager)->BecomeReady();
    // The event is raised a second time by hand; "FirstSession" must still be in the list only
    // once.
    Module<ScriptedRemoteConfig>(PelkModuleKey::RemoteConfigManager)->initialized.Invoke();
    EXPECT_EQ(RecordingAnalytics::ids(), (std::vector<std::string>{"NewSession", "retention_0", "FirstSession"}));

    // The second launch is no first session, and day 0 is not reported again.
    RecordingAnalytics::events().clear();
    // The world is new but the preferences stay, so the root reads a saved count of 1 and makes it
    // 2.
    core = Launch();
    EXPECT_FALSE(core->IsFirstSession());
    EXPECT_EQ(PelkCore::SessionCount(), 2);
    // Even with the remote configuration ready, a later session sends no "FirstSession".
    Module<ScriptedRemoteConfig>(PelkModuleKey::RemoteConfigManager)->BecomeReady();
    EXPECT_EQ(RecordingAnalytics::ids(), (std::vector<std::string>{"NewSession"}));
    // Find returns a pointer to the value, so [0] is the whole text and not its first character.
    EXPECT_EQ(RecordingAnalytics::events()[0].Parameters->Find("sessionCount")[0], "2");
}

TEST_F(PelkCoreTest, FirstSessionIsSentAtOnceWhenRemoteConfigIsAlreadyInitialized) {
    WriteMinimalModules();
    res.Write("Initializers/Remote",
              ModuleTemplate("ScriptedRemoteConfig", "RemoteConfigManager", "[]", false, R"(, "readyAtStart": true)"));
    Launch();
    // The remote configuration is ready by the time the root looks, so nothing has to wait and
    // "FirstSession" goes out ahead of the others. In the test above it comes last.
    EXPECT_EQ(RecordingAnalytics::ids(), (std::vector<std::string>{"FirstSession", "NewSession", "retention_0"}));
}

// One later launch: how long after the first it happens, the day number it should log, and the
// events it should send.
struct RetentionCase {
    const char* name;
    TimeSpan sinceFirstLaunch;
    int day;
    std::vector<std::string> events;  // of the later launch
};

TEST_F(PelkCoreTest, RetentionDaysCountCalendarDaysInUtc) {
    // The day number is the difference between calendar dates, not full 24-hour spans: noon plus
    // 12.5 hours is 00:30 the next day and counts as day 1. Days 2 and 8 are logged but send no
    // event. On the same day nothing is sent because the first launch has already reported day 0.
    const std::vector<RetentionCase> cases = {
        {"same day", TimeSpan::FromHours(5), 0, {"NewSession"}},
        {"day 1", TimeSpan::FromDays(1), 1, {"NewSession", "retention_1"}},
        {"day 1 by the calendar, 1 h later", TimeSpan::FromHours(12.5), 1, {"NewSession", "retention_1"}},
        {"day 2", TimeSpan::FromDays(2), 2, {"NewSession"}},
        {"day 3", TimeSpan::FromDays(3), 3, {"NewSession", "retention_3"}},
        {"day 7", TimeSpan::FromDays(7), 7, {"NewSession", "retention_7"}},
        {"day 8", TimeSpan::FromDays(8), 8, {"NewSession"}},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetStore(nullptr);
        WriteMinimalModules();
        // The case before moved the clock ahead. It must go back before the launch, since the
        // first login date is taken from it.
        clock->Set(kFirstDay);
        Launch();
        // Drops the first launch's own "retention_0", so only the later launch is compared.
        RecordingAnalytics::events().clear();
        clock->Set(kFirstDay + c.sinceFirstLaunch);
        // Created after the first launch, whose "Login at d0" line would otherwise be captured
        // too.
        LogCapture log;
        Launch();
        EXPECT_TRUE(log.contains("[Pelk][Core] Login at d" + std::to_string(c.day))) << c.name;
        EXPECT_EQ(RecordingAnalytics::ids(), c.events) << c.name;
        // A later launch on the same day reports nothing again.
        RecordingAnalytics::events().clear();
        Launch();
        EXPECT_EQ(RecordingAnalytics::ids(), (std::vector<std::string>{"NewSession"})) << c.name;
    }
}

TEST_F(PelkCoreTest, AnUnparsableFirstLoginCountsAsDayZero) {
    WriteMinimalModules();
    // A saved count of 4 makes this the fifth session, so the root reads the stored date instead
    // of writing a new one.
    PlayerPrefs::SetInt(PelkCore::SessionCountKey, 4);
    PlayerPrefs::SetString(PelkCore::FirstLoginKey, "not-a-date");
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.contains("[Pelk][Core] Can not parse the first login date: not-a-date"));
    EXPECT_TRUE(log.contains("[Pelk][Core] Login at d0"));
    // Day 0 has no saved mark in this store, so falling back to it also sends its event.
    EXPECT_EQ(RecordingAnalytics::ids(), (std::vector<std::string>{"NewSession", "retention_0"}));
    // Not a first session: the stored text stays as it was.
    EXPECT_EQ(PlayerPrefs::GetString(PelkCore::FirstLoginKey), "not-a-date");
}

struct SessionStep {
    enum Kind { Pause, Resume, Quit } kind;
    // Measured from the launch and not from the step before, so the values in a case must not go
    // down.
    double atSeconds;  // since the launch
};
// The total is what the root should hold after the last step; the events are those sent after the
// launch itself.
struct SessionCase {
    const char* name;
    std::vector<SessionStep> steps;
    float total;
    std::vector<std::pair<std::string, std::string>> events;  // id, "sessionTime"
};

TEST_F(PelkCoreTest, SessionTimeCountsEveryStretchOnce) {
    using S = SessionStep;
    // Only time in the foreground counts. In the first case 0 to 10 and 15 to 25 give 20. A second
    // pause in a row adds nothing and sends nothing, and a quit while paused adds nothing. A
    // resume without a pause leaves the running stretch alone, so quitting at 9 gives 9 and not 4.
    // "SessionTime" carries the total so far: in the last case 1.5 is followed by 3.5, since 2 to
    // 4 adds 2.
    const std::vector<SessionCase> cases = {
        {"pause, resume, quit", {{S::Pause, 10}, {S::Resume, 15}, {S::Quit, 25}}, 20,
         {{"SessionTime", "10"}, {"SessionTimeQuit", "20"}}},
        {"quit alone", {{S::Quit, 7}}, 7, {{"SessionTimeQuit", "7"}}},
        {"pause then quit without resume", {{S::Pause, 10}, {S::Quit, 30}}, 10,
         {{"SessionTime", "10"}, {"SessionTimeQuit", "10"}}},
        {"two pauses in a row", {{S::Pause, 10}, {S::Pause, 20}, {S::Resume, 25}, {S::Quit, 30}}, 15,
         {{"SessionTime", "10"}, {"SessionTimeQuit", "15"}}},
        {"resume without a pause keeps the stretch", {{S::Resume, 5}, {S::Quit, 9}}, 9,
         {{"SessionTimeQuit", "9"}}},
        {"two stretches after resumes", {{S::Pause, 1.5}, {S::Resume, 2}, {S::Pause, 4}, {S::Resume, 100}, {S::Quit, 101}},
         4.5, {{"SessionTime", "1.5"}, {"SessionTime", "3.5"}, {"SessionTimeQuit", "4.5"}}},
    };
    for (const auto& c : cases) {
        // Needed for the check on "sessionCount" below: with the old store the second case would
        // already be session 2.
        PlayerPrefs::SetStore(nullptr);
        WriteMinimalModules();
        clock->Set(kFirstDay);
        Launch();
        // Removes "NewSession" and "retention_0", which the launch itself sends.
        RecordingAnalytics::events().clear();
        for (const auto& s : c.steps) {
            // The clock moves before the message is sent, because the root reads the time while
            // handling it.
            clock->Set(kFirstDay + TimeSpan::FromSeconds(s.atSeconds));
            if (s.kind == S::Pause) world->SendApplicationPause(true);
            if (s.kind == S::Resume) world->SendApplicationPause(false);
            if (s.kind == S::Quit) world->Quit();
        }
        // Read after the quit, which has closed the last stretch, and compared with the sum worked
        // out by hand.
        EXPECT_FLOAT_EQ(PelkCore::TotalSessionTime(), c.total) << c.name;
        std::vector<std::pair<std::string, std::string>> got;
        for (auto& e : RecordingAnalytics::events()) {
            got.emplace_back(e.EventId, *e.Parameters->Find("sessionTime"));
            EXPECT_EQ(*e.Parameters->Find("sessionCount"), "1") << c.name;
        }
        EXPECT_EQ(got, c.events) << c.name;
    }
}

TEST_F(PelkCoreTest, TheNextSessionReportsTheStoredTotal) {
    WriteMinimalModules();
    Launch();
    clock->Advance(TimeSpan::FromSeconds(42));
    // Quitting closes the stretch and saves the total of 42 seconds, which the next launch sends
    // with "NewSession". The time reported there is therefore that of the session before.
    world->Quit();
    RecordingAnalytics::events().clear();
    Launch();
    // Stops the test here if nothing was recorded, since the next line reads the first event.
    ASSERT_FALSE(RecordingAnalytics::events().empty());
    EXPECT_EQ(RecordingAnalytics::events()[0],
              (PelkAnalyticsEvent{"NewSession", 0, EventParameters{{"sessionCount", "2"}, {"sessionTime", "42"}}}));
}
