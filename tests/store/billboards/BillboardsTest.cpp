// Billboard ads: the remote switch, the frame fitted to the ad, and the consent the game passes on.
#include <gtest/gtest.h>

#include <string>

#include "core/wallet/WalletFixture.h"
#include "platform/runtime/GameObject.h"
#include "platform/vendors/BillboardAdSdk.h"
#include "store/StoreTestSupport.h"
#include "store/billboards/AnzuBillboardResize.h"
#include "store/billboards/AnzuEnabler.h"

using namespace engine;

namespace {

// The frame, texture and resize pointers describe the billboard that MakeBillboard built last, and
// they are null until it has run once. A test that builds several billboards reaches only the
// newest through them.
class BillboardsTest : public store_test::StoreFixture {
protected:
    // A billboard: an inactive object holding a frame and an ad mesh side by side.
    GameObject* MakeBillboard(Vec3 frameScale, Vec3 meshScale) {
        // The object is switched off before any component is added, so the mesh and frame
        // references set below are in place by the time a test or the enabler switches the
        // billboard on.
        GameObject* b = world.CreateObject("Billboard");
        b->SetActive(false);
        frame = world.CreateObject("Frame", &b->transform());
        frame->transform().setLocalScale(frameScale);
        GameObject* mesh = world.CreateObject("AdMesh", &b->transform());
        mesh->transform().setLocalScale(meshScale);
        texture = mesh->AddComponent<BillboardAdTexture>();
        resize = b->AddComponent<AnzuBillboardResize>();
        resize->_anzuMesh.reset(texture);
        resize->_billboardParent.reset(&frame->transform());
        return b;
    }
    // Follows the same order as MakeBillboard, but switches its own object on at the end, when the
    // list already holds the billboard. The billboard is not a child of the enabler's object, so
    // either can be destroyed without the other.
    AnzuEnabler* MakeEnabler(GameObject* billboard) {
        GameObject* g = world.CreateObject("Billboards");
        g->SetActive(false);
        auto* e = g->AddComponent<AnzuEnabler>();
        e->_anzuObjects.emplace_back(billboard);
        g->SetActive(true);
        return e;
    }
    // Writes to the settings of the one shared SDK object. The tests call it before a billboard is
    // switched on, so the playback starts with these values.
    void PlayAds(float afterSeconds, Vec2 aspect) {
        BillboardAdSdk::Settings& s = BillboardAdSdk::Get().settings();
        s.playbackAfter = afterSeconds;
        s.aspect = aspect;
    }

    GameObject* frame = nullptr;
    BillboardAdTexture* texture = nullptr;
    AnzuBillboardResize* resize = nullptr;
};

// The expected x and y are the frame scale divided by the mesh scale, times the ad's aspect on
// that axis. The expected z is 1 in each case.
struct FitCase {
    const char* name;
    Vec3 frame;
    Vec3 mesh;
    Vec2 ad;
    Vec3 expected;
    bool warns;
};
class BillboardFit : public BillboardsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BillboardFit, FrameKeepsItsProportionToTheMesh) {
    const FitCase& c = GetParam();
    Start();
    PlayAds(1, c.ad);
    GameObject* b = MakeBillboard(c.frame, c.mesh);
    b->SetActive(true);
    // Half a second is short of the one second set for playback. The 0.6 s run below brings the
    // total to 1.1 s, just past it.
    Run(0.5f);
    EXPECT_EQ(frame->transform().localScale(), c.frame) << "before playback the frame is as authored";
    Run(0.6f);
    ASSERT_TRUE(texture->playing());
    const Vec3 s = frame->transform().localScale();
    EXPECT_NEAR(s.x, c.expected.x, 1e-5);
    EXPECT_NEAR(s.y, c.expected.y, 1e-5);
    // Fitting sets the depth to 1 rather than keeping the authored one: Bordered starts with a z
    // of 0.5.
    EXPECT_EQ(s.z, 1);
    EXPECT_EQ(Warned("the ad mesh has no size"), c.warns);
}

// Bordered gives 1.1 / 1 * 1.6 = 1.76 wide and 1.15 / 1 * 0.9 = 1.035 high. MeshAuthoredSmaller
// gives 2 / 0.5 * 1.6 = 6.4 and 2 / 0.5 * 0.9 = 3.6. MeshWithoutWidth cannot divide 2 by 0, so its
// proportion counts as 1, the frame takes the plain aspect of 1.6 by 0.9, and a warning is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, BillboardFit,
    ::testing::Values(FitCase{"DoubleWide", {2, 1, 1}, {1, 1, 1}, {1.5f, 1}, {3, 1, 1}, false},
                      FitCase{"Bordered", {1.1f, 1.15f, 0.5f}, {1, 1, 1}, {1.6f, 0.9f}, {1.76f, 1.035f, 1}, false},
                      FitCase{"MeshAuthoredSmaller", {2, 2, 1}, {0.5f, 0.5f, 1}, {1.6f, 0.9f}, {6.4f, 3.6f, 1}, false},
                      FitCase{"MeshWithoutWidth", {2, 1, 1}, {0, 1, 1}, {1.6f, 0.9f}, {1.6f, 0.9f, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class BillboardSwitch : public BillboardsTest, public ::testing::WithParamInterface<bool> {};

// The billboard starts switched off, so the On case shows the enabler switching it on and the Off
// case shows it being left as it was.
TEST_P(BillboardSwitch, EnablerFollowsTheRemoteSwitch) {
    Start({{"AnzuEnabled", GetParam() ? "true" : "false"}});
    GameObject* b = MakeBillboard({1, 1, 1}, {1, 1, 1});
    MakeEnabler(b);
    Run(0.1f);
    EXPECT_EQ(b->activeSelf(), GetParam());
}
INSTANTIATE_TEST_SUITE_P(Cases, BillboardSwitch, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

TEST_F(BillboardsTest, EnablerWaitsForTheRemoteValues) {
    Start({{"AnzuEnabled", "true"}});
    // Set after Start but before the enabler exists, so the enabler wakes to find the values not
    // ready, although AnzuEnabled is already "true". It then has to act on the initialized event.
    remote->ready = false;
    GameObject* b = MakeBillboard({1, 1, 1}, {1, 1, 1});
    MakeEnabler(b);
    Run(0.1f);
    EXPECT_FALSE(b->activeSelf());
    remote->BecomeReady();
    EXPECT_TRUE(b->activeSelf());
    remote->initialized.Invoke();  // a second raise finds no handler left
    EXPECT_TRUE(b->activeSelf());
}

// The floor holding the enabler may unload before the remote values come.
TEST_F(BillboardsTest, EnablerGoneBeforeTheRemoteValuesDoesNothing) {
    Start({{"AnzuEnabled", "true"}});
    remote->ready = false;
    GameObject* b = MakeBillboard({1, 1, 1}, {1, 1, 1});
    AnzuEnabler* e = MakeEnabler(b);
    Run(0.1f);
    // Only the enabler's object goes. The billboard stays alive, so its state can still be read
    // after the values arrive.
    Destroy(&e->gameObject());
    Run(0.1f);
    remote->BecomeReady();
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(BillboardsTest, BillboardGoneBeforePlaybackIsLeftAlone) {
    Start();
    PlayAds(1, {1.6f, 0.9f});
    GameObject* b = MakeBillboard({1, 1, 1}, {1, 1, 1});
    b->SetActive(true);
    Run(0.5f);
    // Destroyed at 0.5 s with playback due at 1 s. The next run goes on to 1.5 s, past the moment
    // the ad would have started.
    Destroy(b);
    Run(1);
    EXPECT_TRUE(BillboardAdSdk::Get().playbacks().empty());
}

TEST_F(BillboardsTest, SummaryCountsActiveAndPlayingBillboards) {
    Start({{"AnzuEnabled", "true"}});
    PlayAds(1, {1.6f, 0.9f});
    MakeEnabler(MakeBillboard({1, 1, 1}, {1, 1, 1}));
    // At 0.1 s the enabler has switched the billboard on but its ad is not due yet, so it counts
    // as active and not as playing. The next run passes the one second mark. The summary holds its
    // counts as text.
    Run(0.1f);
    EXPECT_EQ(world.SummaryValues().at("billboards.active"), "1");
    EXPECT_EQ(world.SummaryValues().at("billboards.playing"), "0");
    Run(1);
    EXPECT_EQ(world.SummaryValues().at("billboards.playing"), "1");
}

struct ConsentCase {
    const char* name;
    pelk::ATTResponseStatus status;
    bool expected;
};
// Builds on the wallet fixture, not on BillboardsTest: no billboard is made here, and only the
// consent handed to the SDK is read.
class BillboardConsent : public wallet_test::WalletTest, public ::testing::WithParamInterface<ConsentCase> {};

// The game passes the consent on at start-up: on only for an authorized answer.
TEST_P(BillboardConsent, GameManagerPassesTheTrackingAnswer) {
    StartServices();
    // The answer has to be in place before the GameManager object is switched on, since the
    // consent is passed on during its start-up.
    consent->status = GetParam().status;
    GameObject* g = world.CreateObject("GameManager");
    g->SetActive(false);
    g->AddComponent<GameManager>()->_floorConfig = std::make_shared<FloorConfig>();
    g->SetActive(true);
    Run(0.1f);
    // An empty consent means nothing was passed on, which is not the same as a refusal. Checking
    // it first keeps the Denied case from being met by silence.
    ASSERT_TRUE(BillboardAdSdk::Get().consent().has_value());
    EXPECT_EQ(*BillboardAdSdk::Get().consent(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, BillboardConsent,
                         ::testing::Values(ConsentCase{"Authorized", pelk::ATTResponseStatus::Authorized, true},
                                           ConsentCase{"Denied", pelk::ATTResponseStatus::DeniedOrRestricted, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
