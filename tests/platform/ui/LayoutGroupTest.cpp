/*
 * Checks where layout groups put their children by building a small scene, stepping the world once
 * and comparing rects in screen pixels with hand-worked numbers. The fixture makes the canvas and
 * panel before each test, and column() adds a padded vertical group with three active children and
 * an inactive one. Rects are read only after a Step, which runs the layout. Screen y grows
 * upwards, so the top of a column has the largest y.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/platform/ui/UiTestKit.h"

using namespace engine;
using namespace uikit;

namespace {

// A 400x600 panel in the middle of a 1080x1920 canvas: screen x 340..740, y 660..1260.
class LayoutGroupTest : public ::testing::Test {
protected:
    // The screen is restored before the canvas is made, so the 1080x1920 numbers hold whatever ran
    // earlier. The placement test also calls this by hand to rebuild the scene.
    void SetUp() override {
        Screen::RestoreDefaults();
        canvas = MakeCanvas();
        panel = MakeCentred(canvas->transform(), "panel", {0, 0}, {400, 600});
    }
    void TearDown() override { Screen::RestoreDefaults(); }

    // Children are made in the order a, hidden, b, c, which is their sibling order. The column
    // needs 70 of padding, 50 + 60 + 70 of rows and two gaps of 5, 260 in all; the inactive child
    // must add neither height nor a gap.
    VerticalLayoutGroup* column(TextAnchor align) {
        auto* g = panel->gameObject().AddComponent<VerticalLayoutGroup>();
        g->padding = {10, 20, 30, 40};
        g->spacing = 5;
        // Force expand is on by default, as the row test relies on; here it would spread the spare
        // 340 among the rows.
        g->childForceExpandWidth = g->childForceExpandHeight = false;
        g->childAlignment = align;
        a = MakeCentred(panel->transform(), "a", {0, 0}, {100, 50});
        RectTransform* hidden = MakeCentred(panel->transform(), "hidden", {0, 0}, {300, 300});
        hidden->gameObject().SetActive(false);
        b = MakeCentred(panel->transform(), "b", {0, 0}, {200, 60});
        c = MakeCentred(panel->transform(), "c", {0, 0}, {50, 70});
        return g;
    }

    World world;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform *a = nullptr, *b = nullptr, *c = nullptr;
};

void ExpectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.xMin(), want.xMin(), 0.01f) << what;
    EXPECT_NEAR(r.yMin(), want.yMin(), 0.01f) << what;
    EXPECT_NEAR(r.xMax(), want.xMax(), 0.01f) << what;
    EXPECT_NEAR(r.yMax(), want.yMax(), 0.01f) << what;
}

}  // namespace

TEST_F(LayoutGroupTest, ColumnPlacesActiveChildrenInSiblingOrderByAlignment) {
    struct Case {
        TextAnchor align;
        Rect first, last;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, Rect::MinMaxRect(350, 1180, 450, 1230), Rect::MinMaxRect(350, 1040, 400, 1110)},
        // 260 of 600 used: the column starts 170 lower; a child is centred in the 370 inner width.
        {TextAnchor::MiddleCenter, Rect::MinMaxRect(485, 1010, 585, 1060), Rect::MinMaxRect(510, 870, 560, 940)},
        {TextAnchor::LowerRight, Rect::MinMaxRect(620, 840, 720, 890), Rect::MinMaxRect(670, 700, 720, 770)},
    };
    for (const Case& k : cases) {
        // SetUp builds into this new world and points canvas and panel at it, as column() does for
        // a, b and c. None of them may be used once w goes at the end of the pass.
        World w;
        SetUp();
        column(k.align);
        w.Step(0.016f);
        ExpectRect(a->screenRect(), k.first, "first " + std::to_string(static_cast<int>(k.align)));
        ExpectRect(c->screenRect(), k.last, "last " + std::to_string(static_cast<int>(k.align)));
        EXPECT_NEAR(b->screenRect().yMax(), k.first.yMin() - 5, 0.01f);
    }
}

TEST_F(LayoutGroupTest, SiblingOrderAndActivationChangeTheColumn) {
    column(TextAnchor::UpperLeft);
    c->transform().SetAsFirstSibling();
    world.Step(0.016f);
    EXPECT_NEAR(c->screenRect().yMax(), 1230, 0.01f);
    EXPECT_NEAR(a->screenRect().yMax(), 1230 - 70 - 5, 0.01f);
    c->gameObject().SetActive(false);
    world.Step(0.016f);
    EXPECT_NEAR(a->screenRect().yMax(), 1230, 0.01f);
}

TEST_F(LayoutGroupTest, ControlledRowSharesTheSurplusByFlexibility) {
    auto* row = panel->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childControlWidth = true;
    row->childControlHeight = true;
    RectTransform* x = MakeCentred(panel->transform(), "x", {0, 0}, {10, 10});
    RectTransform* y = MakeCentred(panel->transform(), "y", {0, 0}, {10, 10});
    RectTransform* z = MakeCentred(panel->transform(), "z", {0, 0}, {10, 10});
    // Only x asks for a width; y and z have no LayoutElement, so they prefer 0 and the 10 they are
    // made with is ignored.
    x->gameObject().AddComponent<LayoutElement>()->preferredWidth = 100;
    world.Step(0.016f);
    // 400 - 100 preferred - 20 spacing leaves 280 for three force-expanded children.
    float share = 280.f / 3;
    EXPECT_NEAR(x->rect().width, 100 + share, 0.01f);
    EXPECT_NEAR(y->rect().width, share, 0.01f);
    EXPECT_NEAR(y->screenRect().xMin(), 340 + 100 + share + 10, 0.01f);
    EXPECT_NEAR(z->screenRect().xMax(), 740, 0.01f);
    EXPECT_NEAR(z->rect().height, 600, 0.01f);  // controlled and expanded across the row
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesTheGroupsPreferredSize) {
    column(TextAnchor::UpperLeft);
    auto* fit = panel->gameObject().AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    world.Step(0.016f);
    EXPECT_NEAR(panel->rect().height, 30 + 40 + 50 + 60 + 70 + 2 * 5, 0.01f);
    EXPECT_NEAR(panel->rect().width, 400, 0.01f);
    // The children sit at the top of the shrunk panel.
    EXPECT_NEAR(a->screenRect().yMax(), panel->screenRect().yMax() - 30, 0.01f);
}
