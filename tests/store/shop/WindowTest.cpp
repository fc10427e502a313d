// Opening, closing and rebuilding the store window.
#include "platform/physics/Collider.h"
#include "platform/physics/LayerTrigger.h"
#include "platform/runtime/Layers.h"
#include "store/ShopTrigger.h"
#include "tests/store/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Each test starts with an initialized, closed store that has two unlimited offers in one section,
// and counts the close events from there.
class WindowTest : public ShopFixture {
protected:
    void SetUp() override {
        StartStore({{"Main", {{.id = "a"}, {.id = "b"}}}});
        ShopController::ShopClosed.Add(*storeObject, [this] { ++closedEvents; });
    }
    // Needs a window. (0, 0) is its place at rest, and a negative y lies below that.
    engine::Vec2 WindowPosition() { return engine::RectTransform::Ensure(Window()->gameObject()).anchoredPosition(); }
    int closedEvents = 0;
};

TEST_F(WindowTest, OpeningTwiceBuildsOneWindow) {
    // The count of built windows keeps running, so tests compare it with its value beforehand.
    const int built = ShopController::BuiltWindows();
    ShopController::OpenShop(true);
    ShopController::OpenShop(true);
    Step();
    EXPECT_EQ(ShopController::BuiltWindows(), built + 1);
    EXPECT_EQ(Summary("store.windows"), "1");
    EXPECT_EQ(Summary("store.tiles"), "2");
    EXPECT_TRUE(storeObject->transform().GetChild(0)->gameObject().activeSelf()) << "background shown";
}

TEST_F(WindowTest, ClosingAClosedStoreRaisesNothing) {
    ShopController::CloseShop(true);
    ShopController::CloseShop(false);
    // Leaves time for a closing slide to end, which is when a wrongly raised event would arrive.
    Run(1);
    EXPECT_EQ(closedEvents, 0);
}

TEST_F(WindowTest, AnimatedCloseAnnouncesOnceTheSlideEnds) {
    ShopController::OpenShop(false);
    Step();
    ShopController::CloseShop(true);
    Step();
    // One frame into the slide the store has not yet announced its close; half a second is enough
    // for the slide to end.
    EXPECT_EQ(closedEvents, 0);
    Run(0.5f);
    EXPECT_EQ(closedEvents, 1);
    // Closing hides the window and does not destroy it, so Window() still finds it here.
    EXPECT_FALSE(Window()->gameObject().activeSelf());
    EXPECT_EQ(Summary("store.open"), "False");
}

// A reopen kills the closing slide: it never hides the window or announces a close under the open store.
TEST_F(WindowTest, ReopenMidSlideKeepsTheStoreOpen) {
    ShopController::OpenShop(false);
    Step();
    ShopController::CloseShop(true);
    // A tenth of a second falls inside the slide. The full second after the reopening passes the
    // moment at which the old slide would have ended.
    Run(0.1f);
    ShopController::OpenShop(true);
    Run(1);
    EXPECT_EQ(closedEvents, 0);
    EXPECT_TRUE(ShopController::IsOpen());
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->gameObject().activeSelf());
    EXPECT_EQ(WindowPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(ShopUI::LiveCount(), 1);
}

// The reopened store slides its new window in, not the one being replaced.
TEST_F(WindowTest, OpeningSlideMovesTheShownWindow) {
    ShopController::OpenShop(false);
    Step();
    // Closes at once and leaves the old window hidden, so the reopening has both an old and a new
    // window to tell apart.
    ShopController::CloseShop(false);
    ShopController::OpenShop(true);
    Step();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->gameObject().activeSelf());
    // One frame into the slide the new window is still over 1000 units below its place. Had the
    // slide moved the old one, the shown window would not be down there.
    EXPECT_LT(WindowPosition().y, -1000);
    Run(0.5f);
    EXPECT_EQ(WindowPosition(), engine::Vec2(0, 0));
}

TEST_F(WindowTest, ObtainAndCountdownInOneFrameBuildOneWindow) {
    ShopController::OpenShop(false);
    Step();
    const int built = ShopController::BuiltWindows();
    // The purchase and the two calls below ask for three rebuilds within one frame; the next step
    // answers them with a single build.
    Section(0)->allOffers.at(0)->OnBuyButtonClicked(false);
    ShopController::ReBuildShop();
    ShopController::ReBuildShop();
    Step();
    EXPECT_EQ(ShopController::BuiltWindows(), built + 1);
    EXPECT_EQ(ShopUI::LiveCount(), 1);
    // Two tiles and not four: the replaced window took its own along, and the obtained offer is
    // unlimited and stays on sale.
    EXPECT_EQ(ShopOfferUI::LiveCount(), 2);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->gameObject().activeSelf());
}

TEST_F(WindowTest, BuildPendingAtCloseDoesNothing) {
    ShopController::OpenShop(false);
    Step();
    EXPECT_TRUE(ShopController::TryGettingOffer("a"));
    // The purchase has asked for a rebuild, and the close comes before the frame that would do it.
    // Although a slide is requested, one step is enough to announce the close, and no window is
    // left or built.
    ShopController::CloseShop(true);
    Step();
    EXPECT_EQ(ShopUI::LiveCount(), 0);
    EXPECT_EQ(closedEvents, 1);
    ShopController::OpenShop(false);
    EXPECT_EQ(ShopUI::LiveCount(), 1) << "a store without a window builds at once";
    EXPECT_TRUE(Window()->gameObject().activeSelf());
}

TEST_F(WindowTest, ObtainingWhileClosedBuildsNothing) {
    const int built = ShopController::BuiltWindows();
    EXPECT_TRUE(ShopController::TryGettingOffer("b"));
    Step();
    EXPECT_EQ(ShopController::BuiltWindows(), built);
    // The purchase itself still counts: one transaction is recorded with no window to show it.
    EXPECT_EQ(ShopController::data().Count(), 1u);
}

TEST_F(WindowTest, CloseButtonClosesAnimated) {
    ShopController::OpenShop(false);
    Step();
    Window()->onCloseClick();
    // The close is announced at the end of the slide, so the event is checked only after half a
    // second.
    Run(0.5f);
    EXPECT_EQ(closedEvents, 1);
}

// The pad opens the store for the player only, and only once the store has initialized.
TEST_F(WindowTest, StorePadOpensForThePlayerOnly) {
    engine::GameObject* pad = world.CreateObject("ShopPad");
    pad->AddComponent<ShopTrigger>();
    auto* wiring = pad->AddComponent<engine::LayerTrigger>();
    // The handler is bound by its name in text, so renaming TriggerShopUI means changing this
    // string too.
    wiring->onEnter.push_back({pad, "ShopTrigger.TriggerShopUI", ""});
    auto* box = pad->AddComponent<engine::BoxCollider>();
    engine::GameObject* walker = world.CreateObject("Customer");
    auto* walkerBox = walker->AddComponent<engine::BoxCollider>();
    // Calls the handler directly, so no physics step or real overlap is needed. The same walker
    // enters again below with just its layer changed, which shows that the layer decides.
    wiring->OnTriggerEnter(*walkerBox);
    EXPECT_FALSE(ShopController::IsOpen());
    walker->setLayer(engine::LayerMask::NameToLayer("Player"));
    wiring->OnTriggerEnter(*walkerBox);
    EXPECT_TRUE(ShopController::IsOpen());
    // Two entries but one event: the customer's entry is not counted.
    EXPECT_EQ(analytics->Count("ATM_Shop_Open"), 1);
    (void)box;
}

// A malformed remote catalogue is refused; the shipped one stays and the store still starts.
using WindowStartTest = ShopFixture;

TEST_F(WindowStartTest, MalformedRemoteCatalogueKeepsTheShippedOne) {
    // The remote text is valid JSON, but AllSections is a number where a list belongs. It is
    // passed at the start because the controller reads it while initializing.
    StartStore({{"Main", {{.id = "shipped"}}}}, {{"ShopConfigValues", R"({"AllPages": [{"AllSections": 7}]})"}});
    EXPECT_TRUE(ShopController::Initialized());
    EXPECT_TRUE(log.containsSubstring("[PELK][SHOP] Broken shop config"));
    ShopController::OpenShop(false);
    EXPECT_EQ(ShownIds(0), std::vector<std::string>{"shipped"});
}

TEST_F(WindowStartTest, AHugeMalformedRemoteCatalogueIsQuotedByItsStartAndLength) {
    // 13 characters of opening and 1,048,576 of filler make 1,048,589. The log is expected to
    // quote the first 200, which are the opening and 187 x's, and then give the full length.
    const std::string huge = R"({"AllPages": )" + std::string(1 << 20, 'x');
    StartStore({{"Main", {{.id = "shipped"}}}}, {{"ShopConfigValues", huge}});
    EXPECT_TRUE(log.contains("[PELK][SHOP] Broken shop config: \"" + huge.substr(0, 200) + "... (" +
                             std::to_string(huge.size()) + " characters)\". Exception: not valid JSON"))
        << ::testing::PrintToString(log.texts()).substr(0, 2000);
}

}  // namespace
}  // namespace shop_test
