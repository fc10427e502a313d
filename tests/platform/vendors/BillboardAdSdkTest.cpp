// The billboard-ad stand-in: its option text, the timed playback that resizes the ad mesh, and its recorder.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/vendors/BillboardAdSdk.h"

using namespace engine;

namespace {

// Configure writes to defaults that outlive a test, so the fixture saves a copy and puts it back;
// otherwise one option case would change the settings of later tests.
class BillboardAdSdkTest : public ::testing::Test {
protected:
    void SetUp() override { saved = BillboardAdSdk::DefaultSettings(); }
    void TearDown() override { BillboardAdSdk::DefaultSettings() = saved; }

    // The start counter is attached before any frame runs, so a playback cannot be missed.
    BillboardAdTexture* MakeTexture(Vec3 scale) {
        GameObject* g = world.CreateObject("AdMesh");
        g->transform().setLocalScale(scale);
        auto* t = g->AddComponent<BillboardAdTexture>();
        t->playbackStarted.Add([this] { ++started; });
        return t;
    }
    // Rounds to whole frames at 60 per second, so a product just under a whole number loses no
    // frame: 1.9 seconds is 114 frames and 0.2 is 12.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Step(1.f / 60);
    }

    BillboardAdSdk::Settings saved;
    World world;
    int started = 0;
};

// The values after ok are compared only for accepted texts, so refused rows carry fillers. The
// name becomes part of the test name and may hold only letters, digits and underscores.
struct OptionCase {
    const char* name;
    const char* text;
    bool ok;
    double playbackAfter;
    Vec2 aspect;
    bool noFill;
};
class BillboardOptions : public BillboardAdSdkTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(BillboardOptions, ParseOrRefuse) {
    const OptionCase& c = GetParam();
    // Starting from built-in values makes an option left out of the text show its default:
    // "aspect=1x2" still expects a delay of 2.
    BillboardAdSdk::DefaultSettings() = {};
    // An empty result means the text was accepted; otherwise it describes the problem.
    const std::string problem = BillboardAdSdk::Configure(c.text);
    EXPECT_EQ(problem.empty(), c.ok) << problem;
    if (!c.ok) return;
    const BillboardAdSdk::Settings& s = BillboardAdSdk::DefaultSettings();
    EXPECT_DOUBLE_EQ(s.playbackAfter, c.playbackAfter);
    EXPECT_FLOAT_EQ(s.aspect.x, c.aspect.x);
    EXPECT_FLOAT_EQ(s.aspect.y, c.aspect.y);
    EXPECT_EQ(s.noFill, c.noFill);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BillboardOptions,
    ::testing::Values(OptionCase{"Both", "playback-after=2,aspect=1.6x0.9", true, 2, {1.6f, 0.9f}, false},
                      OptionCase{"Portrait", "aspect=1x2", true, 2, {1, 2}, false},
                      OptionCase{"NoFill", "no-fill", true, 2, {1.6f, 0.9f}, true},
                      OptionCase{"NegativeDelay", "playback-after=-1", false, 0, {}, false},
                      OptionCase{"FlatAspect", "aspect=1.6x0", false, 0, {}, false},
                      OptionCase{"AspectWithoutX", "aspect=1.6", false, 0, {}, false},
                      OptionCase{"Unknown", "colour=red", false, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BillboardAdSdkTest, PlaybackAfterTheSetTimeTakesTheAdsAspectAndKeepsDepth) {
    BillboardAdSdk::Get().settings() = {2, {1.6f, 0.9f}, false};
    BillboardAdTexture* t = MakeTexture({3, 3, 0.5f});
    // Stops just short of the 2 second delay; the next 0.2 seconds carry the total to 2.1.
    Run(1.9f);
    EXPECT_FALSE(t->playing());
    EXPECT_EQ(t->transform().localScale(), (Vec3{3, 3, 0.5f}));
    Run(0.2f);
    ASSERT_TRUE(t->playing());
    // The ad's aspect replaces x and y, while the depth of 0.5 stays as the mesh had it.
    EXPECT_EQ(t->transform().localScale(), (Vec3{1.6f, 0.9f, 0.5f}));
    EXPECT_EQ(started, 1);
    // Longer than another full delay, so a timer that started over would be caught as a second
    // playback.
    Run(3);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(BillboardAdSdk::Get().playbacks().size(), 1u);
    EXPECT_EQ(BillboardAdSdk::Get().playbacks()[0].objectName, "AdMesh");
}

TEST_F(BillboardAdSdkTest, NoFillNeverPlays) {
    BillboardAdSdk::Get().settings().noFill = true;
    BillboardAdTexture* t = MakeTexture({1, 1, 1});
    // Five times the built-in 2 second delay, so silence here is not just an ad still waiting.
    Run(10);
    EXPECT_FALSE(t->playing());
    EXPECT_EQ(started, 0);
}

// A handler that destroys the billboard while the SDK reports playback.
TEST_F(BillboardAdSdkTest, DestroyedFromItsOwnPlaybackHandler) {
    BillboardAdSdk::Get().settings().playbackAfter = 0.5;
    BillboardAdTexture* t = MakeTexture({1, 1, 1});
    // This handler shares the event with the counter from MakeTexture. The count must still reach
    // 1, and the object must be gone from the world after the run.
    t->playbackStarted.Add([t] { Destroy(&t->gameObject()); });
    Run(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(world.Find("AdMesh"), nullptr);
}

TEST_F(BillboardAdSdkTest, RecordsConsent) {
    BillboardAdSdk& sdk = BillboardAdSdk::Get();
    EXPECT_FALSE(sdk.consent().has_value());
    sdk.SetConsent(false);
    sdk.SetConsent(true);
    // The list keeps each call in order, while consent() reports only the latest and is empty
    // before the first.
    EXPECT_EQ(sdk.consentCalls(), (std::vector<bool>{false, true}));
    EXPECT_EQ(sdk.consent(), true);
}

}  // namespace
