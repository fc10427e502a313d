// The frame-rate measurement: buckets, unpaused time only, once per install, low graphics and the revised run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/wallet/WalletFixture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Screen.h"
#include "store/StoreTestSupport.h"
#include "store/telemetry/FPSEventTracker.h"

using namespace engine;

namespace {

// The search matches anywhere in the id, so "Revised_FPS_20" is picked up along with "FPS_20".
// Sending order is kept, which lets tests compare whole sequences.
std::vector<std::string> FpsEvents(const core_test::TestAnalytics& analytics) {
    std::vector<std::string> out;
    for (auto& e : analytics.events)
        if (e.EventId.find("FPS_") != std::string::npos) out.push_back(e.EventId);
    return out;
}
using Events = std::vector<std::string>;

struct BucketCase {
    const char* name;
    int64_t total;
    int64_t samples;
    // Empty means there was nothing to average, which differs from bucket 0, a real average of
    // zero.
    std::optional<int64_t> bucket;
};
class FpsBucket : public ::testing::TestWithParam<BucketCase> {};

TEST_P(FpsBucket, RoundsTheAverageUpToTens) {
    EXPECT_EQ(FPSEventTracker::Bucket(GetParam().total, GetParam().samples), GetParam().bucket);
}

// 432 over 10 samples averages 43.2 and rounds up to 50, bucket 5, while exactly 20 stays in
// bucket 2. 41 over 2 is 20.5 and must give 3; whole-number division before the rounding would
// lose the half and give 2.
INSTANTIATE_TEST_SUITE_P(Cases, FpsBucket,
                         ::testing::Values(BucketCase{"Avg43_2", 432, 10, 5}, BucketCase{"Exactly20", 200, 10, 2},
                                           BucketCase{"Avg20_5", 41, 2, 3}, BucketCase{"Exactly60", 60, 1, 6},
                                           BucketCase{"Zero", 0, 5, 0}, BucketCase{"NoSamples", 0, 0, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

class FPSEventTrackerTest : public store_test::StoreFixture {
protected:
    FPSEventTracker* StartTracker(float delay = 60, float sampleRate = 0.05f) {
        Start();
        GameObject* g = world.CreateObject("FPSEventTracker");
        // The object stays inactive until the delay and sample rate are set, so the tracker does
        // not come to life with other values.
        g->SetActive(false);
        tracker = g->AddComponent<FPSEventTracker>();
        tracker->_fpsEventDelay = delay;
        tracker->_sampleRate = sampleRate;
        g->SetActive(true);
        return tracker;
    }
    FPSEventTracker* tracker = nullptr;
};

TEST_F(FPSEventTrackerTest, SixtyFramesASecondReportsOnceAfterAMinute) {
    StartTracker();
    // The report is absent at 60.5 s and present at 61.5 s, which brackets the end of the
    // 60-second delay without fixing the exact frame.
    Run(60.5f);
    EXPECT_TRUE(FpsEvents(*analytics).empty());
    Run(1);
    EXPECT_EQ(FpsEvents(*analytics), (Events{"FPS_60"}));
    EXPECT_TRUE(log.contains("AVG FPS: 6"));
    EXPECT_EQ(PlayerPrefs::GetInt(FPSEventTracker::FPSEventKey), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("use-low-graphics"));
    // Longer than another full delay, so a second measurement would show up here.
    Run(70);
    EXPECT_EQ(FpsEvents(*analytics).size(), 1u);
}

// The app paused (or out of focus) for a minute in the middle: only unpaused time counts.
class FpsPause : public FPSEventTrackerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FpsPause, PausedTimeDoesNotShortenTheMeasurement) {
    const bool byFocus = GetParam();
    StartTracker();
    Run(30);
    // Losing focus is sent as false but pausing as true, so the branches pass opposite flags for
    // the same state.
    byFocus ? world.SendApplicationFocus(false) : world.SendApplicationPause(true);
    Run(60);
    byFocus ? world.SendApplicationFocus(true) : world.SendApplicationPause(false);
    // By now 120 s have passed but only 30 + 30 = 60 were unpaused, so nothing is reported yet.
    // Had the pause counted, the event would already be there.
    Run(30);
    EXPECT_TRUE(FpsEvents(*analytics).empty());
    Run(2);
    EXPECT_EQ(FpsEvents(*analytics), (Events{"FPS_60"}));
}
INSTANTIATE_TEST_SUITE_P(Cases, FpsPause, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Focus" : "Pause"); });

TEST_F(FPSEventTrackerTest, LaterLaunchesMeasureNothing) {
    // Stored before the tracker starts, this is the same mark that a finished measurement leaves
    // behind.
    PlayerPrefs::SetInt(FPSEventTracker::FPSEventKey, 1);
    StartTracker();
    Run(70);
    EXPECT_TRUE(FpsEvents(*analytics).empty());
    EXPECT_FALSE(log.containsSubstring("AVG FPS"));
}

// Frames that take no time take no sample; the others measure 25 frames per second.
TEST_F(FPSEventTrackerTest, ZeroSecondFramesTakeNoSample) {
    StartTracker(5);
    // Even passes take 0.04 s and odd ones none: 200 * 0.04 = 8 s, enough for the 5-second delay.
    // 1 / 0.04 is 25, which rounds up to FPS_30.
    for (int i = 0; i < 400; ++i) Step(i % 2 ? 0.f : 0.04f);
    EXPECT_EQ(FpsEvents(*analytics), (Events{"FPS_30"}));
}

TEST_F(FPSEventTrackerTest, NoSamplesReportsAndLowersNothing) {
    // A sample interval of 1 s is longer than the 0.5 s delay, so the measurement ends before its
    // first sample. It still counts as done for this install.
    StartTracker(0.5f, 1);
    Run(3);
    EXPECT_TRUE(Warned("took no samples"));
    EXPECT_TRUE(FpsEvents(*analytics).empty());
    EXPECT_EQ(PlayerPrefs::GetInt(FPSEventTracker::FPSEventKey), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("use-low-graphics"));
}

TEST_F(FPSEventTrackerTest, DestroyedMidMeasurementReportsNothing) {
    StartTracker();
    Run(20);
    Destroy(&tracker->gameObject());
    Run(50);
    EXPECT_TRUE(FpsEvents(*analytics).empty());
    // Without the stored mark, a later launch is free to measure.
    EXPECT_FALSE(PlayerPrefs::HasKey(FPSEventTracker::FPSEventKey));
}

class FPSLowGraphicsTest : public wallet_test::WalletTest {};

// At 15 frames a second the game drops to low graphics and measures again after every slow run.
TEST_F(FPSLowGraphicsTest, EverySlowRunLowersGraphicsAndMeasuresAgain) {
    Start();
    GameObject* g = world.CreateObject("FPSEventTracker");
    g->AddComponent<FPSEventTracker>();
    const float slow = 1.f / 15;
    // 15 rounds up to 20, hence FPS_20; reports after the drop to low graphics carry the
    // "Revised_" prefix.
    Run(62, slow);
    EXPECT_EQ(FpsEvents(*analytics), (Events{"FPS_20"}));
    EXPECT_EQ(PlayerPrefs::GetInt("use-low-graphics"), 1);
    EXPECT_EQ(QualitySettings::currentName(), "Low");
    Run(62, slow);
    EXPECT_EQ(FpsEvents(*analytics), (Events{"FPS_20", "Revised_FPS_20"}));
    Run(62, slow);
    EXPECT_EQ(FpsEvents(*analytics), (Events{"FPS_20", "Revised_FPS_20", "Revised_FPS_20"}));
    // Once the rate is above 20 the revised runs stop.
    Run(62, 1.f / 40);
    // A measurement may straddle the change of rate, so the number of reports is read here and not
    // assumed. The 200 s that follow would hold three more runs of 62 s.
    const size_t runs = FpsEvents(*analytics).size();
    EXPECT_EQ(FpsEvents(*analytics).back(), "Revised_FPS_40");
    Run(200, 1.f / 40);
    EXPECT_EQ(FpsEvents(*analytics).size(), runs);
}

}  // namespace
