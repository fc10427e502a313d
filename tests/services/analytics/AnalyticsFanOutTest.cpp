#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/FreezeHold.h"
#include "platform/runtime/Time.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/GameAnalyticsSdk.h"
#include "platform/vendors/SocialSdk.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/FacebookAnalyticsProvider.h"
#include "services/analytics/FirebaseAnalyticsProvider.h"
#include "services/analytics/GAAnalyticsProvider.h"
#include "services/analytics/ServiceModulesFixture.h"

using namespace engine;
using namespace pelk;
using namespace modules_test;

namespace {
// The real analytics modules with a consent module; the backend and the social SDK answer after a few
// frames unless a test says otherwise.
class AnalyticsFanOutTest : public ServiceModulesTest {
protected:
    AnalyticsFanOutTest() {
        Module("AnalyticsManager");
        Module("FirebaseInitializer");
        Module("FacebookInitializer");
        Module("GAInitializer");
        Consent();
        // The number at the start of each path fixes the folder order. The sending order and the
        // use of Providers()[0] as the Firebase provider both rest on it.
        Write("AnalyticsProviders/1_Firebase", Template("FirebaseAnalyticsProvider", "FirebaseAnalyticsProvider"));
        Write("AnalyticsProviders/2_Facebook", Template("FacebookAnalyticsProvider", "FacebookAnalyticsProvider"));
        Write("AnalyticsProviders/3_GA", Template("GAAnalyticsProvider", "GAAnalyticsProvider"));
    }
    // A test names only the fields it changes; the rest keep these defaults, with which both SDKs
    // answer after two frames.
    struct SdkSetup {
        int backendFrames = 2;
        bool backendNever = false;
        DependencyStatus status = DependencyStatus::Available;
        int socialFrames = 2;
        bool socialNever = false;
    };
    PelkCore* LaunchWith(SdkSetup s) {
        return Launch([s] {
            auto& b = AnalyticsBackend::Get().settings();
            b.readyAfterFrames = s.backendFrames;
            b.neverReady = s.backendNever;
            b.dependencyStatus = s.status;
            auto& f = SocialSdk::Get().settings();
            f.readyAfterFrames = s.socialFrames;
            f.neverReady = s.socialNever;
        });
    }
    // Takes a copy, so tests can pass a braced event and the entries of a case table stay
    // unchanged for the checks made after the call.
    static void Log(PelkAnalyticsEvent e) { PelkCore::AnalyticsManager()->LogEvent(e); }
    static std::vector<std::string> BackendNames() { return AnalyticsBackend::Get().eventNames(); }
    static std::vector<std::string> SocialNames() {
        std::vector<std::string> out;
        for (auto& e : SocialSdk::Get().events()) out.push_back(e.name);
        return out;
    }
};
}  // namespace

TEST_F(AnalyticsFanOutTest, ManagerCreatesTheProvidersInFolderOrderAndSendsToEach) {
    LogCapture log;
    LaunchWith({});
    auto* manager = dynamic_cast<AnalyticsManager*>(PelkCore::AnalyticsManager());
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->IsInitalized());
    EXPECT_TRUE(log.contains("Actual Analytics Manager initialized."));
    EXPECT_TRUE(log.contains(
        "[ANALYTICS] Found analytics provider: FirebaseAnalyticsProvider (pelk::FirebaseAnalyticsProvider, gorvenna_game)"));
    ASSERT_EQ(manager->Providers().size(), 3u);
    EXPECT_TRUE(Finished(PelkModuleKey::AnalyticsManager));  // finishes inside its own start

    // Drops the lines written during the launch, which could include the sending of the launch's
    // own events.
    log.clear();
    Log({"Ping"});
    std::vector<std::string> sending;
    // rfind with position 0 matches only at the start of the line, so this keeps just the lines
    // that begin with the prefix.
    for (auto& l : log.texts())
        if (l.rfind("Sending ", 0) == 0) sending.push_back(l);
    EXPECT_EQ(sending, (std::vector<std::string>{"Sending Ping to the provider FirebaseAnalyticsProvider(Clone)",
                                                 "Sending Ping to the provider FacebookAnalyticsProvider(Clone)",
                                                 "Sending Ping to the provider GAAnalyticsProvider(Clone)"}));
}

TEST_F(AnalyticsFanOutTest, EachProviderMapsTheEventForItsSdk) {
    struct Case {
        PelkAnalyticsEvent event;
        std::string firebaseName;
        std::optional<std::vector<AnalyticsParameter>> firebaseParams;
        std::string designId;
    };
    // For Firebase, dashes become underscores in the event name and the parameter names but not in
    // values: "level-up" becomes "level_up" while "a-b" stays. The GameAnalytics id joins the
    // unchanged event name and the parameter values with colons, leaves out user-id and removes
    // spaces, so " big  shop " and "x y" give "Blank:bigshop:xy". For Firebase, no parameters and
    // an empty list remain two different things.
    const std::vector<Case> cases = {
        {{"level-up", 2.5f, EventParameters{{"floor-id", "a-b"}}}, "level_up", std::vector<AnalyticsParameter>{{"floor_id", "a-b"}}, "level-up:a-b"},
        {{"Quest", 0, EventParameters{{"user-id", "u1"}, {"level", "3"}}}, "Quest",
         std::vector<AnalyticsParameter>{{"user_id", "u1"}, {"level", "3"}}, "Quest:3"},
        {{"Blank", 0, EventParameters{{"name", " big  shop "}, {"b", "x y"}}}, "Blank",
         std::vector<AnalyticsParameter>{{"name", " big  shop "}, {"b", "x y"}}, "Blank:bigshop:xy"},
        {{"NoParams"}, "NoParams", std::nullopt, "NoParams"},
        {{"Empty", 0, EventParameters{}}, "Empty", std::vector<AnalyticsParameter>{}, "Empty"},
    };
    LaunchWith({});
    // Both SDKs answer after two frames, so after five no event is held back and each case can be
    // checked right after it is logged.
    Frames(5);
    ASSERT_TRUE(PelkCore::AnalyticsManager());
    for (const Case& c : cases) {
        // All three records are emptied for each case; the checks for exactly one event would
        // otherwise also count the earlier ones.
        AnalyticsBackend::Get().clearRecord();
        SocialSdk::Get().clearRecord();
        GameAnalyticsSdk::Get().clearRecord();
        Log(c.event);
        const auto& fb = AnalyticsBackend::Get().events();
        ASSERT_EQ(fb.size(), 1u) << c.event.EventId;
        EXPECT_EQ(fb[0].name, c.firebaseName);
        EXPECT_EQ(fb[0].parameters, c.firebaseParams) << c.event.EventId;

        const auto& social = SocialSdk::Get().events();
        ASSERT_EQ(social.size(), 1u);
        EXPECT_EQ(social[0].name, c.event.EventId);  // unchanged
        EXPECT_EQ(social[0].value, c.event.Value);
        // An event without parameters must arrive without any, not with an empty list.
        EXPECT_EQ(social[0].parameters.has_value(), c.event.Parameters.has_value());
        if (c.event.Parameters) {
            EXPECT_EQ(social[0].parameters->size(), c.event.Parameters->size());
        }

        EXPECT_EQ(GameAnalyticsSdk::Get().eventIds(), (std::vector<std::string>{c.designId}));
    }
}

TEST_F(AnalyticsFanOutTest, FirebaseHoldsEventsUntilItsModuleFinishesThenSendsThemInOrder) {
    LogCapture log;
    LaunchWith({.backendFrames = 10});  // the root's own events (NewSession...) are held too
    // Read right after the launch, so the test works however many events the launch itself logs.
    // The two events logged below must follow these in the queue.
    const size_t rootEvents = dynamic_cast<FirebaseAnalyticsProvider*>(
                                  dynamic_cast<AnalyticsManager*>(PelkCore::AnalyticsManager())->Providers()[0])
                                  ->CachedEventCount();
    Log({"first"});
    Frames(3);
    Log({"second-one"});
    EXPECT_TRUE(BackendNames().empty());
    // With the three frames before, this makes 13, past the 10 the backend needs.
    Frames(10);
    ASSERT_TRUE(Finished(PelkModuleKey::FirebaseWrapper));
    auto names = BackendNames();
    ASSERT_EQ(names.size(), rootEvents + 2);
    EXPECT_EQ(names[rootEvents], "first");
    EXPECT_EQ(names[rootEvents + 1], "second_one");
    EXPECT_TRUE(log.contains("Firebase Analytics ready. Cached Events: " + std::to_string(rootEvents + 2)));
    Log({"after"});
    EXPECT_EQ(BackendNames().back(), "after");  // straight through once ready
}

TEST_F(AnalyticsFanOutTest, FacebookHoldsEventsUntilTheSdkInitializesOrForeverWhenItNeverDoes) {
    // The first launch gets its answer after 4 frames and the second never does, so the 30 frames
    // below are ample for the one and still leave the other's events held.
    for (bool never : {false, true}) {
        LogCapture log;
        LaunchWith({.socialFrames = 4, .socialNever = never});
        Log({"held"});
        EXPECT_TRUE(SocialSdk::Get().events().empty());
        Frames(30);
        if (never) {
            EXPECT_TRUE(SocialSdk::Get().events().empty());
            EXPECT_TRUE(log.contains("Failed to Initialize the Facebook SDK"));
            EXPECT_TRUE(Finished(PelkModuleKey::FacebookWrapper));  // the module finishes all the same
        } else {
            auto names = SocialNames();
            ASSERT_FALSE(names.empty());
            // The held events go out in the order they were logged, so this one comes after those
            // from the launch.
            EXPECT_EQ(names.back(), "held");
            EXPECT_TRUE(log.containsSubstring("Facebook Analytics ready. Cached Events: "));
            EXPECT_EQ(SocialSdk::Get().activateCalls(), 1);
        }
    }
}

TEST_F(AnalyticsFanOutTest, GameAnalyticsNeverHoldsBackAndStartsAfterConsent) {
    TestConsent::finishAtStart = false;
    // With the other two SDKs never ready, an event that arrives shows that this provider waits
    // for neither of them.
    LaunchWith({.backendNever = true, .socialNever = true});
    Log({"early"});
    // The event is handed over even before the SDK has been initialized; the next check shows that
    // no initialize call has been made yet.
    EXPECT_EQ(GameAnalyticsSdk::Get().eventIds().back(), "early");
    EXPECT_EQ(GameAnalyticsSdk::Get().initializeCalls(), 0);  // waits for consent
    EXPECT_FALSE(Finished(PelkModuleKey::GameAnalyticsWrapper));
    ConsentModule()->Finish();
    // No frames pass after Finish(), so the initialization and the module's completion both have
    // to happen inside that call.
    EXPECT_EQ(GameAnalyticsSdk::Get().initializeCalls(), 1);
    EXPECT_TRUE(Finished(PelkModuleKey::GameAnalyticsWrapper));
}

TEST_F(AnalyticsFanOutTest, FirebaseModuleLogsTheDependencyAnswerAndFinishesEitherWay) {
    struct Case {
        DependencyStatus status;
        LogLevel level;
        std::string line;
    };
    // A failed dependency check is logged as an error, but the module still finishes. The Firebase
    // provider waits for that finish, so its events would stay held if the module stopped here.
    for (const Case& c : {Case{DependencyStatus::Available, LogLevel::Info, "[PELK][FIR] Firebase Initialized! Crashlytics: True"},
                          Case{DependencyStatus::UnavailableOther, LogLevel::Error,
                               "Could not resolve all Firebase dependencies: UnavailableOther"}}) {
        LogCapture log;
        LaunchWith({.status = c.status});
        EXPECT_TRUE(log.contains("[PELK][FIR] Initializing Firebase"));
        Frames(3);
        bool found = false;
        // Level and text have to match on the same line; the right text at the wrong level does
        // not count.
        for (auto& l : log.lines()) found = found || (l.level == c.level && l.text == c.line);
        EXPECT_TRUE(found) << c.line;
        EXPECT_TRUE(Finished(PelkModuleKey::FirebaseWrapper));
        Log({"sent"});
        EXPECT_EQ(BackendNames().back(), "sent");  // the provider sends regardless
    }
}

TEST_F(AnalyticsFanOutTest, AdvertiserTrackingIsSwitchedOnOnlyForAnAuthorizedAnswer) {
    struct Case {
        ATTResponseStatus answer;
        bool consentLate;
        std::optional<bool> tracking;
    };
    // nullopt means the switch was never touched, which is not the same as being set to false.
    // Only Authorized sets it, whether consent ends during the launch or later.
    const std::vector<Case> cases = {
        {ATTResponseStatus::Authorized, false, true},
        {ATTResponseStatus::Authorized, true, true},
        {ATTResponseStatus::Incompatible, false, std::nullopt},  // this platform's answer: left off
        {ATTResponseStatus::Incompatible, true, std::nullopt},
        {ATTResponseStatus::DeniedOrRestricted, false, std::nullopt},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TestConsent::answer = c.answer;
        TestConsent::finishAtStart = !c.consentLate;
        LaunchWith({});
        Frames(5);
        EXPECT_TRUE(Finished(PelkModuleKey::FacebookWrapper));  // does not wait for the consent step
        if (c.consentLate) {
            EXPECT_FALSE(log.contains("[PELK][FB] Setting Ad Tracking Enabled after consent."));
            // Tests that the optional is empty, so a stored false would fail here too.
            EXPECT_FALSE(SocialSdk::Get().advertiserTrackingEnabled());
            ConsentModule()->Finish();
        }
        // This line is logged for every answer, a denied one included. It shows that the consent
        // step was handled, not that tracking was turned on; the next check covers that.
        EXPECT_TRUE(log.contains("[PELK][FB] Setting Ad Tracking Enabled after consent."));
        EXPECT_EQ(SocialSdk::Get().advertiserTrackingEnabled(), c.tracking)
            << static_cast<int>(c.answer) << " late " << c.consentLate;
        EXPECT_LE(SocialSdk::Get().advertiserTrackingCalls().size(), 1u);
    }
}

TEST_F(AnalyticsFanOutTest, SocialSdkScreensFreezeAndReleaseTheGame) {
    LaunchWith({});
    Frames(3);
    SocialSdk::Get().SimulateGameHidden(true);
    EXPECT_EQ(Time::timeScale(), 0.f);
    SocialSdk::Get().SimulateGameHidden(false);
    EXPECT_EQ(Time::timeScale(), 1.f);

    // Overlapping another freeze (a window), in both orders: the game moves once both have ended.
    for (bool sdkFirst : {true, false}) {
        FreezeHold window("window");
        if (sdkFirst) SocialSdk::Get().SimulateGameHidden(true);
        window.Hold();
        if (!sdkFirst) SocialSdk::Get().SimulateGameHidden(true);
        SocialSdk::Get().SimulateGameHidden(false);
        EXPECT_EQ(Time::timeScale(), 0.f) << "the window still holds the game";
        window.Release();
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}
