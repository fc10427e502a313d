/*
 * Checks the money texts that float over the screen: how they are worded, how far they rise and
 * when they go, along with the debug wall that lists earnings per minute by type. StartWithCanvas
 * has to come first, since it gives the game manager the template and the overlay canvas that the
 * texts are built on. Tests then either go through the game manager or copy the template and call
 * StartFloating themselves, and advance time with Run or Step.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/wallet/FloatingMoney.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/core/wallet/WalletFixture.h"

using namespace engine;

namespace {

// The wallet fixture with the authored floating-money template and an overlay canvas.
class FloatingMoneyTest : public wallet_test::WalletTest {
protected:
    void StartWithCanvas() {
        Start();
        // The template lives in the shipped resources; the fixture's own folder has none.
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        GameObject* prefab = Resources::LoadTemplate("UI/FloatingMoney");
        ASSERT_NE(prefab, nullptr);
        gm->_floatingMoneyUIPrefab.reset(prefab);
        GameObject* canvasObject = world.CreateObject("Overlay");
        canvasObject->AddComponent<RectTransform>();
        // The vertical limit worked out in the top bar test uses this height of 1280, so the two
        // must change together.
        canvasObject->AddComponent<CanvasScaler>()->referenceResolution = Vec2{720, 1280};
        canvas = canvasObject->AddComponent<Canvas>();
        gm->_overlayCanvas.reset(canvasObject);
    }
    // Returns raw pointers found in the world at the time of the call. Ask again after running
    // frames, as a text that has finished its rise is destroyed.
    std::vector<FloatingMoney*> Texts() { return world.FindObjectsOfType<FloatingMoney>(); }
    // Null until StartWithCanvas has run; the object belongs to the world.
    Canvas* canvas = nullptr;
};

// Looks twice within one lifetime: after 0.6 s the text is still there, and after 1.3 s in total
// it has passed its 1.2 s and is gone.
TEST_F(FloatingMoneyTest, NoMoneyWarningRisesAndGoes) {
    StartWithCanvas();
    gm->CreateFloatingNoMoneyWarning(Vec3{1, 0, 1});
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    FloatingMoney* f = texts[0];
    EXPECT_EQ(f->transform().parent(), &canvas->transform());
    EXPECT_EQ(f->_moneyText->text, "钱不够!");
    EXPECT_EQ(f->_moneyText->fontSize, 40);
    EXPECT_EQ(f->_moneyText->color, Color(1.f, 0.3f, 0.3f, 1.f));
    EXPECT_FALSE(f->_icon->gameObject().activeSelf());
    EXPECT_EQ(f->canvasReference(), (Vec2{720, 1280}));
    Run(0.6f);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_LT(f->_canvasGroup->alpha, 1.01f);
    Run(0.7f);
    EXPECT_TRUE(Texts().empty()) << "gone after its 1.2 s";
}

TEST_F(FloatingMoneyTest, AmountTextIsGroupedInvariantly) {
    StartWithCanvas();
    GameObject* copy = Instantiate(*gm->_floatingMoneyUIPrefab.get());
    FloatingMoney* f = copy->GetComponent<FloatingMoney>();
    // Started directly with a null camera, which StartFloating accepts, because the wording is
    // what matters here. The comma must not depend on the machine's locale.
    f->StartFloating(12345, Vec3{}, nullptr, canvas);
    EXPECT_EQ(f->_moneyText->text, "+12,345");
    EXPECT_TRUE(f->_icon->gameObject().activeSelf());
    EXPECT_EQ(f->_icon->sprite, "money");
    // Disabled, it goes at once (at the end of the frame).
    copy->SetActive(false);
    Step();
    EXPECT_TRUE(Texts().empty());
}

// The HUD's top bar draws over the overlay canvas: an amount rising from high on the screen stops below
// the template's top margin, where a twin without a margin rises on; lower down both follow the point.
TEST_F(FloatingMoneyTest, AnAmountRisingHighStopsBelowTheTopBar) {
    StartWithCanvas();
    GameObject* eye = world.CreateObject("Camera");
    eye->transform().setPosition(Vec3{0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    // The first height carries the text into the margin and the second keeps it well below, so one
    // round tests the stop and the other shows that the margin changes nothing lower down.
    for (const float worldY : {3.5f, -2.f}) {
        FloatingMoney* kept = Instantiate(*gm->_floatingMoneyUIPrefab.get())->GetComponent<FloatingMoney>();
        FloatingMoney* free = Instantiate(*gm->_floatingMoneyUIPrefab.get())->GetComponent<FloatingMoney>();
        // Set before StartFloating, so the twin rises without a margin from its first frame.
        free->_topMargin = 0;
        ASSERT_GT(kept->_topMargin, 0) << "the template keeps its texts below the bar";
        kept->StartFloating(50, Vec3{0, worldY, 0}, camera, canvas);
        free->StartFloating(50, Vec3{0, worldY, 0}, camera, canvas);
        Run(1.f);  // near the top of the rise
        auto* keptRect = kept->GetComponent<RectTransform>();
        auto* freeRect = free->GetComponent<RectTransform>();
        // Highest allowed centre of the text, measured up from the middle of the canvas: half the
        // height, less the margin, less half the text's own height so that its top edge stays
        // clear. A margin of 100 and a text 60 high would give 640 - 100 - 30 = 510.
        const float limit = 1280 * 0.5f - kept->_topMargin - keptRect->rect().height * 0.5f;
        if (worldY > 0) {
            EXPECT_GT(freeRect->anchoredPosition().y, limit) << "without the margin it rises into the bar";
            EXPECT_NEAR(keptRect->anchoredPosition().y, limit, 0.01f);
        } else {
            EXPECT_LT(freeRect->anchoredPosition().y, limit);
            EXPECT_FLOAT_EQ(keptRect->anchoredPosition().y, freeRect->anchoredPosition().y);
        }
        Destroy(&kept->gameObject());
        Destroy(&free->gameObject());
        Step();
    }
}

// The cash is credited within the call, so it does not depend on a text being shown or on frames
// passing.
TEST_F(FloatingMoneyTest, AnEarningOffScreenHasNoFlyIn) {
    StartWithCanvas();
    gm->EarnMoney(500, EarningType::VIP, Vec3{0, 0, 0}, 0.f);
    EXPECT_EQ(gm->Cash(), 500);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(FloatingMoneyTest, EarningsWallListsEveryType) {
    StartWithCanvas();
    GameObject* wall = world.CreateObject("Wall");
    // The toggle flips the label's parent, not the label handed to the game manager, so starting
    // inactive makes the first toggle show the wall.
    wall->SetActive(false);
    GameObject* label = world.CreateObject("WallText", &wall->transform());
    Text* text = label->AddComponent<Text>();
    gm->_debugMoneyText.reset(label);
    // The type is a set of flags: the 30 appears under both Customer and Automated but counts once
    // in All, which reads 30 and not 60.
    gm->EarnMoney(30, EarningType::Customer | EarningType::Automated, Vec3{}, 0.f);
    // Earned on floor 1 while floor 0 is active, so these 5 appear neither under Bonus nor in All.
    gm->EarnMoney(5, 1, EarningType::Bonus, Vec3{}, 0.f);  // another floor

    gm->ToggleDebugTextWall();
    EXPECT_TRUE(wall->activeSelf());
    // No frame has run since the toggle, so showing the wall must write the text immediately.
    EXPECT_EQ(text->text,
              "None: 0/m\nCustomer: 30/m\nVIP: 0/m\nMoneyBag: 0/m\nIdleShop: 0/m\nBonus: 0/m\nOffline: 0/m\n"
              "IAPCash: 0/m\nAutomated: 30/m\nAll: 30/m\nPassive Cnt: 30/m\nPassive Total: 0/m");
    gm->EarnMoney(12, EarningType::IdleShop, Vec3{}, 0.f);
    // Slightly longer than the one-second refresh, so at least one rewrite falls inside it.
    Run(1.1f);
    EXPECT_NE(text->text.find("IdleShop: 12/m"), std::string::npos) << "rewritten every second";

    gm->ToggleDebugTextWall();
    EXPECT_FALSE(wall->activeSelf());
    gm->EarnMoney(1, EarningType::Offline, Vec3{}, 0.f);
    Run(1.1f);
    // The label keeps its last text while hidden, so the later earning of 1 does not reach it.
    EXPECT_NE(text->text.find("Offline: 0/m"), std::string::npos) << "stopped while hidden";
}

}  // namespace
