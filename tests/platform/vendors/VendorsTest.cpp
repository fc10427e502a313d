/*
 * Checks the haptics, local notification and review services through the records they keep of what
 * was asked of them. Each is a singleton reached through Instance(), so the fixture resets all
 * three around every test. Answers that take time arrive while a World is stepped, and the tests
 * count those frames to tell a late answer from an immediate one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/vendors/Haptics.h"
#include "platform/vendors/LocalNotifications.h"
#include "platform/vendors/ReviewService.h"

using namespace engine;

namespace {
class VendorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::Instance().Reset();
        LocalNotifications::Instance().Reset();
        ReviewService::Instance().Reset();
    }
    // Resetting again on the way out keeps settings such as a start delay or a review error from
    // reaching tests elsewhere that use the same singletons.
    void TearDown() override { SetUp(); }
    World world;
};

// The store's review flow as the game drives it: request, then launch, waiting on each.
struct RateFlow : Component {
    std::vector<std::string> steps;
    // A coroutine that suspends at each WaitFor until the operation has answered, so ok() and
    // error() are read only afterwards. A failed request ends it before any launch. The frame
    // number in a step lets the test measure how long each answer took.
    Routine Run() {
        auto request = ReviewService::Instance().RequestReview();
        co_await WaitFor(request);
        if (!request->ok()) {
            steps.push_back(std::string("request failed ") + ReviewErrorCodeName(request->error()));
            co_return;
        }
        steps.push_back("ready " + std::to_string(Time::frameCount()));
        auto launch = ReviewService::Instance().LaunchReview();
        co_await WaitFor(launch);
        steps.push_back(std::string(launch->ok() ? "submitted " : "launch failed ") + std::to_string(Time::frameCount()));
    }
};
}  // namespace

TEST_F(VendorsTest, HapticsRecordImpulsesOnlyWhileSwitchedOn) {
    Haptics& h = Haptics::Instance();
    std::vector<HapticImpulse> shown;
    h.impulsePlayed.Add([&](HapticImpulse i) { shown.push_back(i); });
    // One frame first, so the recorded impulses carry frame 1 and not 0.
    world.Step(0.016f);
    h.Light();
    h.Medium();
    // While switched off, calls are counted as suppressed but neither recorded nor announced. Of
    // the five calls in this test, two fall here and three are played.
    h.setEnabled(false);  // the player's vibration setting
    h.Success();
    h.Failure();
    h.setEnabled(true);
    h.Success();

    // An assertion that stops the test, because the next lines index into the list.
    ASSERT_EQ(h.played().size(), 3u);
    EXPECT_EQ(h.played()[0].impulse, HapticImpulse::Light);
    EXPECT_EQ(h.played()[1].impulse, HapticImpulse::Medium);
    EXPECT_EQ(h.played()[2].impulse, HapticImpulse::Success);
    EXPECT_EQ(h.played()[0].frame, 1);
    EXPECT_EQ(h.Count(HapticImpulse::Failure), 0);
    EXPECT_EQ(h.suppressedCount(), 2);
    EXPECT_EQ(shown, (std::vector<HapticImpulse>{HapticImpulse::Light, HapticImpulse::Medium, HapticImpulse::Success}));
    EXPECT_STREQ(HapticImpulseName(HapticImpulse::Failure), "Failure");
}

TEST_F(VendorsTest, NotificationsChannelsScheduleCancelAndOpenedFrom) {
    LocalNotifications& n = LocalNotifications::Instance();
    // Must come before Initialize, which starts the wait. The channel can be found at once, though
    // initialized() stays false until the second step.
    n.SetInitializeDelayFrames(2);
    n.Initialize({{"Default", "Default Game Channel", "Generic Notifications", NotificationImportance::Default}});
    EXPECT_FALSE(n.initialized());
    ASSERT_NE(n.FindChannel("Default"), nullptr);
    EXPECT_EQ(n.FindChannel("Default")->name, "Default Game Channel");

    // Scheduling works before the service reports itself started.
    const double now = 1700000000;
    // The delivery time is an absolute time in seconds, not a delay: day one is now + 86400.
    int day1 = n.Schedule("Gorvenna", "Hey! Your customers are waiting for you!", now + 24 * 3600, "Default", "Day1");
    int day3 = n.Schedule("Gorvenna", "Hey! Come and check your new shops! We need you!", now + 72 * 3600, "Default", "Day3");
    EXPECT_GT(day1, 0);
    EXPECT_NE(day1, day3);
    ASSERT_EQ(n.scheduled().size(), 2u);
    EXPECT_EQ(n.scheduled()[1].data, "Day3");
    EXPECT_DOUBLE_EQ(n.scheduled()[1].deliveryTime, now + 72 * 3600);

    world.Step(0.016f);
    EXPECT_FALSE(n.initialized());
    world.Step(0.016f);
    EXPECT_TRUE(n.initialized());

    LogCapture log;
    // "Promo" was not registered as a channel, so the call returns -1, logs a tagged message and
    // adds nothing to the schedule. The capture has to be open before the call to see that
    // message.
    EXPECT_EQ(n.Schedule("x", "y", now, "Promo", "P"), -1);
    EXPECT_TRUE(log.containsSubstring("[NOTIFICATIONS]"));
    n.Cancel(day1);
    ASSERT_EQ(n.scheduled().size(), 1u);
    EXPECT_EQ(n.scheduled()[0].id, day3);
    n.CancelAll();
    EXPECT_TRUE(n.scheduled().empty());
    EXPECT_EQ(n.calls().back().kind, LocalNotifications::CallKind::CancelAll);

    EXPECT_FALSE(n.openedFromNotification().has_value());
    // Simulates the game being opened from a notification carrying this data; nullopt stands for
    // an ordinary start.
    n.SetOpenedFromNotification("Day3");
    EXPECT_EQ(n.openedFromNotification(), std::optional<std::string>("Day3"));
    n.SetOpenedFromNotification(std::nullopt);
    EXPECT_FALSE(n.openedFromNotification().has_value());
}

TEST_F(VendorsTest, NotificationsWithoutDelayAreReadyAtOnce) {
    LocalNotifications& n = LocalNotifications::Instance();
    // The reset in SetUp clears the start delay, so the service is ready inside the call with no
    // frame stepped.
    n.Initialize({{"Default", "Default Game Channel", "", NotificationImportance::High}});
    EXPECT_TRUE(n.initialized());
}

TEST_F(VendorsTest, ReviewAnswersOnALaterFrameWithSuccessOrTheSetError) {
    struct Case {
        ReviewErrorCode requestError;
        ReviewErrorCode launchError;
        int latency;
        std::vector<std::string> steps;
        int dialogs;
    };
    // Latency applies to each call separately. With 3, the request made in frame 0 answers in
    // frame 3, and the launch made there answers in frame 6. A failed request leaves one step and
    // no dialog; a failed launch also shows no dialog.
    const Case cases[] = {
        {ReviewErrorCode::NoError, ReviewErrorCode::NoError, 1, {"ready 1", "submitted 2"}, 1},
        {ReviewErrorCode::NoError, ReviewErrorCode::NoError, 3, {"ready 3", "submitted 6"}, 1},
        {ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, 1, {"request failed NetworkError"}, 0},
        {ReviewErrorCode::NoError, ReviewErrorCode::InternalError, 2, {"ready 2", "launch failed 4"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << ReviewErrorCodeName(c.requestError) << "/" << ReviewErrorCodeName(c.launchError)
                                          << " latency " << c.latency);
        // Errors, latency and the dialog count live in the singleton, so without this the second
        // case would count two dialogs instead of one.
        ReviewService::Instance().Reset();
        ReviewService::Instance().SetRequestError(c.requestError);
        ReviewService::Instance().SetLaunchError(c.launchError);
        ReviewService::Instance().SetLatencyFrames(c.latency);
        World w;  // frames count from 0
        auto* flow = w.CreateObject("RateUs")->AddComponent<RateFlow>();
        flow->StartRoutine(flow->Run());
        EXPECT_TRUE(flow->steps.empty());  // never answered in the asking frame
        // About ten frames, enough for the slowest case, which ends in frame 6.
        w.Run(0.2f, 0.02f);
        EXPECT_EQ(flow->steps, c.steps);
        EXPECT_EQ(ReviewService::Instance().dialogsShown(), c.dialogs);
        EXPECT_EQ(ReviewService::Instance().pendingCount(), 0);
    }
}

TEST_F(VendorsTest, ReviewCallbacksRecordsAndLaunchWithoutRequest) {
    ReviewService& r = ReviewService::Instance();
    std::vector<std::string> answers;
    // Makes a callback that labels its answer, so launches and requests can share one ordered
    // list.
    auto note = [&](const char* what) {
        return [&answers, what](bool ok, ReviewErrorCode e) {
            answers.push_back(std::string(what) + (ok ? " ok " : " failed ") + ReviewErrorCodeName(e));
        };
    };
    r.LaunchReview(note("launch"));  // nothing was requested
    world.Step(0.016f);
    r.RequestReview([&](bool ok, ReviewErrorCode) {
        answers.push_back(ok ? "request ok" : "request failed");
        r.LaunchReview(note("launch"));  // chained from the callback: answers a frame later
    });
    world.Step(0.016f);
    // The early launch and the request have answered. The launch chained inside the request's
    // callback must wait for the next step, so a third answer here would mean it ran in the same
    // frame.
    EXPECT_EQ(answers.size(), 2u);
    world.Step(0.016f);
    EXPECT_EQ(answers, (std::vector<std::string>{"launch failed InvalidRequest", "request ok", "launch ok NoError"}));

    using K = ReviewService::CallKind;
    std::vector<K> kinds;
    for (auto& c : r.calls()) kinds.push_back(c.kind);
    // Each call leaves a pair of records, the call and its completion. Entry 1 is the completion
    // of the first launch, which carries the InvalidRequest result.
    EXPECT_EQ(kinds, (std::vector<K>{K::Launch, K::LaunchDone, K::Request, K::RequestDone, K::Launch, K::LaunchDone}));
    EXPECT_EQ(r.calls()[1].result, ReviewErrorCode::InvalidRequest);
}
