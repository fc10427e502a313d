/*
 * Places boxes under a canvas with a 1080x1920 reference and checks where they land in screen
 * pixels. Most tests build a canvas and boxes with the uikit helpers, change the screen, the
 * parent or the box, then compare screen rectangles and anchored positions. Anchored values are in
 * canvas units and screen values are those times the canvas scale, so the two match only at scale
 * 1. The screen size is static state shared by the tests, which is why the fixture restores it
 * around each one.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Transform.h"
#include "tests/platform/ui/UiTestKit.h"

using namespace engine;
using namespace uikit;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    // Restored before and after, so neither a resolution left by other code nor one set here can
    // shift the expected pixels.
    void SetUp() override { Screen::RestoreDefaults(); }
    void TearDown() override { Screen::RestoreDefaults(); }
    World world;
};

// Takes min and max corners, not a size. The tolerance covers expected values rounded to three
// decimals, such as 293.333 for 293 1/3.
void ExpectRect(const Rect& r, float x0, float y0, float x1, float y1, const std::string& what) {
    EXPECT_NEAR(r.xMin(), x0, 0.01f) << what;
    EXPECT_NEAR(r.yMin(), y0, 0.01f) << what;
    EXPECT_NEAR(r.xMax(), x1, 0.01f) << what;
    EXPECT_NEAR(r.yMax(), y1, 0.01f) << what;
}

}  // namespace

// Reference 1080x1920 matched on width: a 720x1280 screen scales by 2/3 and keeps a 1080x1920
// canvas; a 1080x2340 screen scales by 1 and gets a taller canvas.
TEST_F(RectTransformTest, ScreenRectanglesForAnchorsAndPivotsUnderAScaledCanvas) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, size;
        Rect on720, on1080;  // expected screen rectangles (min corner, size)
    };
    // Expected rectangles are given as min and max corners. "centre" at 720: the middle is (360,
    // 640) and the half size 100x50 scales to 66.667x33.333, giving x 293.333 to 426.667. "top
    // right corner" at 1080: the pivot sits at (1080-20, 2340-30) = (1060, 2310), and the 100x50
    // box extends left and down from it. With stretched anchors the size is added to the anchor
    // span, so -40 on 1080 leaves 1040.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
         Rect::MinMaxRect(293.333f, 606.667f, 426.667f, 673.333f), Rect::MinMaxRect(440, 1120, 640, 1220)},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50},
         Rect::MinMaxRect(640, 1226.667f, 706.667f, 1260), Rect::MinMaxRect(960, 2260, 1060, 2310)},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50},
         Rect::MinMaxRect(6.667f, 6.667f, 73.333f, 40), Rect::MinMaxRect(10, 10, 110, 60)},
        {"stretched with a 20 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40},
         Rect::MinMaxRect(13.333f, 13.333f, 706.667f, 1266.667f), Rect::MinMaxRect(20, 20, 1060, 2320)},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150},
         Rect::MinMaxRect(0, 1180, 720, 1280), Rect::MinMaxRect(0, 2190, 1080, 2340)},
        {"left pivot off-centre anchor", {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0.5f}, {30, -60}, {60, 40},
         Rect::MinMaxRect(200, 586.667f, 240, 613.333f), Rect::MinMaxRect(300, 1090, 360, 1130)},
    };
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}}) {
        // The resolution is set before the canvas exists, so the first layout already uses the
        // right scale.
        Screen::SetResolution(w, h, false);
        World fresh;
        Canvas* canvas = MakeCanvas();
        for (const Case& c : cases) {
            // No frame is stepped between building the box and reading it, so screenRect must be
            // current as soon as the setters return.
            RectTransform* rt = MakeBox(canvas->transform(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.size);
            const Rect& want = w == 720 ? c.on720 : c.on1080;
            ExpectRect(rt->screenRect(), want.xMin(), want.yMin(), want.xMax(), want.yMax(), std::string(c.name) + " on " + std::to_string(w));
            EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.name;
        }
    }
}

TEST_F(RectTransformTest, ScaleFactorFollowsTheMatchMode) {
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float match, scale;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // The width ratio for 720 is 720/1080 = 2/3, and the height ratio for 2340 is 2340/1920 =
    // 1.21875. At 2160x1920 the ratios are 2 and 1: a match of 0.5 blends them geometrically to
    // sqrt(2), not to 1.5, while Expand takes the smaller ratio and Shrink the larger.
    const Case cases[] = {
        {720, 1280, M::MatchWidthOrHeight, 0, 2.f / 3.f},  {1080, 2340, M::MatchWidthOrHeight, 0, 1},
        {1080, 2340, M::MatchWidthOrHeight, 1, 1.21875f},  {2160, 1920, M::MatchWidthOrHeight, 0.5f, 1.41421f},
        {2160, 1920, M::Expand, 0, 1},                     {2160, 1920, M::Shrink, 0, 2},
    };
    // No reference resolution is set here, so the expected scales rest on the scaler's default
    // being 1080x1920.
    CanvasScaler s;
    for (const Case& c : cases) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(static_cast<float>(c.w), static_cast<float>(c.h)), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
    // In this mode the screen size plays no part: the factor comes back exactly as set, hence the
    // exact comparison.
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 1.5f;
    EXPECT_EQ(s.ComputeScaleFactor(720, 1280), 1.5f);
}

TEST_F(RectTransformTest, AScreenChangeKeepsBoxesAtTheirAnchors) {
    Screen::SetResolution(720, 1280, false);
    World fresh;
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = MakeBox(canvas->transform(), "corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50});
    // A frame at the old size comes first, so the resize hits a box that has already been laid
    // out.
    fresh.Step(0.016f);
    Screen::SetResolution(1080, 2340, false);
    fresh.Step(0.016f);  // the layout pass re-applies every box
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-20, -30));
    ExpectRect(corner->screenRect(), 960, 2260, 1060, 2310, "after resize");
    EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-6f);
}

TEST_F(RectTransformTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();  // 1080x1920 screen, scale 1
    RectTransform* panel = MakeBox(canvas->transform(), "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    RectTransform* item = MakeBox(panel->transform(), "item", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-50, 50}, {40, 40});
    // The world of a screen-space canvas is screen pixels: the item's pivot sits 40 + 50 in from the corner.
    EXPECT_NEAR(item->transform().position().x, 1080 - 40 - 50, 1e-3f);
    EXPECT_NEAR(item->transform().position().y, 40 + 50, 1e-3f);

    // The panel spans 40 to 1040 in x, so the item's anchor is its corner (1040, 40). Moving the
    // pivot to (500, 600) must therefore read back as (-540, 560).
    item->transform().setPosition({500, 600, 0});
    EXPECT_NEAR(item->anchoredPosition().x, 500 - (1080 - 40), 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, 600 - 40, 1e-3f);
    // The adopted value then stays put when the parent box changes size.
    world.Step(0.016f);
    Vec2 kept = item->anchoredPosition();
    // The inset grows from 40 to 100 and the anchor corner moves to x 980. The anchored x of -540
    // is kept, so the item itself moves to 440.
    panel->setSizeDelta({-200, -200});
    EXPECT_EQ(item->anchoredPosition(), kept);
    EXPECT_NEAR(item->transform().position().x, 1080 - 100 + kept.x, 1e-3f);

    // Re-parenting keeps the world place, like any Transform.
    item->transform().SetParent(&canvas->transform());
    EXPECT_NEAR(item->screenRect().center().x, 1080 - 100 + kept.x, 1e-3f);
}

TEST_F(RectTransformTest, ACopyTakesItsAuthoredPlaceUnderItsNewParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = MakeBox(canvas->transform(), "a", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    RectTransform* b = MakeBox(canvas->transform(), "b", {0, 0}, {0, 0}, {0, 0}, {500, 500}, {400, 200});
    RectTransform* item = MakeBox(a->transform(), "item", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    // Unlike SetParent, Instantiate keeps the anchored values and not the world place. The corner
    // of b is (900, 700), so the copy covers (840, 640) to (890, 690), although the original sits
    // inside a.
    GameObject* copy = world.Instantiate(item->gameObject(), &b->transform());
    auto* rt = copy->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-10, -10));
    ExpectRect(rt->screenRect(), 500 + 400 - 60, 500 + 200 - 60, 500 + 400 - 10, 500 + 200 - 10, "copy under b");
}

TEST_F(RectTransformTest, SizeAndOffsetHelpers) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeBox(canvas->transform(), "bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    EXPECT_FLOAT_EQ(bar->rect().width, 1080);
    // The anchors stay stretched over 1080, so a width of 600 is stored as a size delta of 600 -
    // 1080 = -480.
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
    EXPECT_FLOAT_EQ(bar->rect().width, 600);
    EXPECT_FLOAT_EQ(bar->sizeDelta().x, -480);

    // Each offset is measured from its own anchor corner: the min from (0, 0), the max from (1080,
    // 0), which gives a right edge of 1050.
    bar->setOffsetMin({10, 20});
    bar->setOffsetMax({-30, 220});
    ExpectRect(bar->screenRect(), 10, 20, 1050, 220, "offsets");

    RectTransform* box = MakeCentred(canvas->transform(), "box", {0, 0}, {10, 10});
    // The box starts with centred anchors, yet the inset must count from the parent's top edge:
    // 1920 - 40 = 1880, with the height reaching down to 1680.
    box->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 40, 200);
    EXPECT_NEAR(box->screenRect().yMax(), 1920 - 40, 1e-3f);
    EXPECT_NEAR(box->screenRect().height, 200, 1e-3f);
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotation) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeCentred(canvas->transform(), "box", {0, 0}, {200, 100});
    box->transform().setLocalScale({2, 2, 1});
    box->transform().setLocalEulerAngles({0, 0, 90});
    auto c = box->GetWorldCorners();
    // Bottom-left corner (-100,-50) scaled by 2 and turned a quarter anticlockwise: (100,-200) from the centre.
    EXPECT_NEAR(c[0].x, 540 + 100, 1e-2f);
    EXPECT_NEAR(c[0].y, 960 - 200, 1e-2f);
    // screenRect is the upright box around the turned corners, so the scaled 400x200 shape reports
    // 200 wide and 400 high.
    Rect r = box->screenRect();
    EXPECT_NEAR(r.width, 200, 1e-2f);
    EXPECT_NEAR(r.height, 400, 1e-2f);
}
