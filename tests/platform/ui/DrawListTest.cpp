/*
 * Builds small canvases and checks the list of items the canvas system hands to the renderer:
 * order, colour, corners, clipping, sprites and text size. Most tests go through draw(), which
 * runs one frame, so that layout and pointer input have taken effect, and then builds the list;
 * find() picks an item by object name. A higher depth means drawn later, on top. World-space
 * labels take part only when a camera sees them, come before every screen canvas, and can be held
 * back by key. Sprite atlases and the text measure are shared by the process, so the fixture
 * resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestKit.h"

using namespace engine;
using namespace uikit;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::RestoreDefaults();
        SpriteLibrary::Clear();
        // An empty function brings back the built-in size estimate, which the expected font sizes
        // rely on. One test installs its own measure, so it is reset on both sides of a test.
        Text::SetMeasure({});
    }
    void TearDown() override {
        Screen::RestoreDefaults();
        SpriteLibrary::Clear();
        Text::SetMeasure({});
    }
    UiDrawList draw() {
        world.Step(1.f / 60.f);
        return world.system<CanvasSystem>().BuildDrawList();
    }
    // Returns the first item whose object has this name, or null. The pointer leads into the list
    // passed in, so it is good only while that list lives and isn't assigned anew.
    static const UiDrawItem* find(const UiDrawList& list, const std::string& name) {
        for (auto& it : list)
            if (it.graphic->gameObject().name() == name) return &it;
        return nullptr;
    }
    World world;
};

}  // namespace

TEST_F(DrawListTest, OrderFollowsCanvasSortingThenHierarchy) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 1);
    Image* x = MakeImage(low->transform(), "x", {0, 0}, {10, 10});
    MakeImage(x->transform(), "x child", {0, 0}, {10, 10});
    MakeImage(low->transform(), "y", {0, 0}, {10, 10});
    MakeImage(high->transform(), "z", {0, 0}, {10, 10});
    // A nested canvas with its own order lifts its subtree above the higher canvas.
    RectTransform* pop = MakeCentred(low->transform(), "pop", {0, 0}, {10, 10});
    Canvas* nested = pop->gameObject().AddComponent<Canvas>();
    nested->overrideSorting = true;
    // Order 5 beats the 1 of "High", so "w" is drawn after "z" although it hangs under "Low". The
    // "pop" object has no graphic and gets no item.
    nested->sortingOrder = 5;
    MakeImage(pop->transform(), "w", {0, 0}, {10, 10});
    Canvas* world3d = MakeCanvas("World", 100);
    world3d->renderMode = RenderMode::WorldSpace;  // no camera: nothing sees it
    MakeImage(world3d->transform(), "unseen", {0, 0}, {10, 10});

    std::vector<std::string> names;
    // The range-for keeps the returned list alive for the whole loop, and the names are copied
    // out. Depth counts on through all canvases and doesn't restart at each one.
    for (auto& it : draw()) names.push_back(it.graphic->gameObject().name() + "@" + std::to_string(it.depth));
    EXPECT_EQ(names, (std::vector<std::string>{"x@0", "x child@1", "y@2", "z@3", "w@4"}));
}

TEST_F(DrawListTest, ColourCombinesGroupsRendererColourAndTint) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeCentred(canvas->transform(), "panel", {0, 0}, {500, 500});
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = MakeCentred(panel->transform(), "inner", {0, 0}, {400, 400});
    inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = inner->gameObject().AddComponent<Image>();
    // Nested group alphas multiply with the image's own: 0.8 * 0.5 * 0.5 = 0.2.
    img->color = {1, 0, 0, 0.8f};
    Image* free = MakeImage(inner->transform(), "free", {0, 0}, {10, 10});
    // Ignoring the parent groups drops both halves above it, so only the renderer alpha of 0.5 set
    // on the next line remains.
    free->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    free->setCanvasRendererAlpha(0.5f);
    Button* off = MakeButton(canvas->transform(), "off", {0, 600}, {100, 100});
    off->interactable = false;
    // On the 1080x1920 screen, 600 below the centre is the point (540, 360), which is pressed
    // further down.
    Button* held = MakeButton(canvas->transform(), "held", {0, -600}, {100, 100});

    auto list = draw();
    EXPECT_NEAR(find(list, "inner")->color.a, 0.2f, 1e-6f);
    EXPECT_NEAR(find(list, "inner")->color.r, 1, 1e-6f);
    EXPECT_NEAR(find(list, "free")->color.a, 0.5f, 1e-6f);
    EXPECT_EQ(find(list, "off")->color, off->colors.disabledColor);
    EXPECT_EQ(find(list, "held")->color, Color::white());

    InputFeed::PointerDown({540, 360});
    // The press takes effect in the frame that draw() runs, and the tint changes within it, with
    // no fade.
    list = draw();
    EXPECT_TRUE(held->isPressed());
    EXPECT_EQ(find(list, "held")->color, held->colors.pressedColor);
    InputFeed::PointerUp({540, 360});
    list = draw();
    EXPECT_EQ(find(list, "held")->color, Color::white());
}

TEST_F(DrawListTest, ItemsCarryScreenCornersClipAndFillValues) {
    Canvas* canvas = MakeCanvas();
    RectTransform* mask = MakeCentred(canvas->transform(), "mask", {0, 0}, {200, 200});
    mask->gameObject().AddComponent<RectMask2D>();
    // The ring's centre is 150 right of the screen centre, at (690, 960), so it spans x 590..790
    // and y 910..1010. The mask covers x 440..640 and cuts off most of it.
    Image* ring = MakeImage(mask->transform(), "ring", {150, 0}, {200, 100});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
    ring->fillClockwise = false;
    ring->fillAmount = 0.3f;

    auto list = draw();
    const UiDrawItem* it = find(list, "ring");
    ASSERT_NE(it, nullptr);
    // The corners are those of the whole image, not of the visible part; the mask travels
    // separately as clipRect, and cutting is left to whoever draws the item.
    EXPECT_EQ(it->screenCorners[0], Vec2(590, 910));   // bottom left
    EXPECT_EQ(it->screenCorners[2], Vec2(790, 1010));  // top right
    EXPECT_TRUE(it->clipped);
    EXPECT_EQ(it->clipRect, Rect::MinMaxRect(440, 860, 640, 1060));
    // The item points at the live component, so the fill settings are read from the image itself
    // and not from a copy in the list.
    auto* img = dynamic_cast<Image*>(it->graphic);
    ASSERT_NE(img, nullptr);
    EXPECT_FLOAT_EQ(img->clampedFillAmount(), 0.3f);
    EXPECT_EQ(img->fillOrigin, 2);
    EXPECT_FALSE(img->fillClockwise);
    // The field keeps whatever is written to it; the range 0 to 1 is applied only when
    // clampedFillAmount is read.
    img->fillAmount = 1.5f;
    EXPECT_EQ(img->clampedFillAmount(), 1);
    img->fillAmount = -0.2f;
    EXPECT_EQ(img->clampedFillAmount(), 0);
}

TEST_F(DrawListTest, SpritesResolveThroughTheLoadedAtlases) {
    auto base = std::make_shared<SpriteAtlas>();
    base->sprites.push_back({"coin", SpriteShape::Circle, Color::yellow(), 0, "", Color::white(), {64, 64}});
    base->sprites.push_back({"panel", SpriteShape::RoundedRect, Color::white(), 24, "", Color::white(), {300, 120}});
    auto skin = std::make_shared<SpriteAtlas>();
    skin->sprites.push_back({"coin", SpriteShape::Glyph, Color::white(), 0, "$", Color::black(), {48, 48}});
    SpriteLibrary::Add(base);

    Canvas* canvas = MakeCanvas();
    Image* coin = MakeImage(canvas->transform(), "coin", {0, 0}, {10, 10});
    coin->sprite = "coin";
    ASSERT_NE(coin->spriteDef(), nullptr);
    EXPECT_EQ(coin->spriteDef()->shape, SpriteShape::Circle);
    SpriteLibrary::Add(skin);  // the newest atlas wins
    // The image still holds the same name. The definition has to be looked up again after an atlas
    // is added, or the old circle would stay.
    EXPECT_EQ(coin->spriteDef()->glyph, "$");
    coin->SetNativeSize();
    EXPECT_EQ(coin->rectTransform().rect().size(), Vec2(48, 48));

    Image* panel = MakeImage(canvas->transform(), "panel", {0, 0}, {10, 10});
    panel->sprite = "panel";
    // Axis 0 is the width, and the sprite's own 300 is the preferred one, whatever the current
    // rectangle measures.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(panel->rectTransform(), 0), 300);
    panel->sprite = "no such sprite";
    EXPECT_EQ(panel->spriteDef(), nullptr);  // drawn as a plain rectangle
    // An unknown name gives no preferred size, so a layout isn't stretched by a sprite that can't
    // be found.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(panel->rectTransform(), 0), 0);
}

TEST_F(DrawListTest, TextBestFitTakesTheLargestSizeThatFits) {
    Canvas* canvas = MakeCanvas();
    auto* label = MakeCentred(canvas->transform(), "label", {0, 0}, {100, 50})->gameObject().AddComponent<Text>();
    label->text = "潮流潮流";
    label->fontSize = 14;
    // Until best fit is switched on, the size is simply fontSize and the box plays no part.
    EXPECT_EQ(label->effectiveFontSize(), 14);
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 40;
    // Four one-em glyphs on one 100-wide line: 25; at 26 the fourth wraps and two lines are too tall.
    EXPECT_EQ(label->effectiveFontSize(), 25);
    label->text = "免费";
    // Two glyphs at 40 are 80 wide, and one line of 40 * 1.15 = 46 fits the height of 50, so here
    // the maximum is the limit and not the box.
    EXPECT_EQ(label->effectiveFontSize(), 40);
    label->text = std::string(200, 'x');
    EXPECT_EQ(label->effectiveFontSize(), 10);  // nothing fits: the minimum

    // The desktop's font metrics replace the estimate.
    Text::SetMeasure([](std::string_view t, int size, float, float) { return Vec2{static_cast<float>(t.size() * size), static_cast<float>(size)}; });
    label->text = "abcd";
    EXPECT_EQ(label->effectiveFontSize(), 25);
    // The preferred size is taken at fontSize 14 and not at the fitted 25: 4 * 14 = 56.
    EXPECT_EQ(label->preferredSize(), Vec2(56, 14));
}

TEST_F(DrawListTest, TextEstimateReadsUtf8) {
    // The text is six bytes but two characters, each one em wide: 2 * 40 = 80.
    EXPECT_EQ(Text::EstimateSize("免费", 40, 1, 0).x, 80);
    // The width is that of the widest line, here the single 20-wide glyph, and the height is two
    // lines of 20 * 1.15.
    EXPECT_EQ(Text::EstimateSize("ab\n免", 20, 1, 0), Vec2(20, 2 * 20 * 1.15f));
    // Broken sequences count as one character each and never read past the end.
    EXPECT_GT(Text::EstimateSize(std::string("\xE5\x85"), 10, 1, 0).x, 0);
    // FF can't occur in UTF-8. The literal is split because "b" is a hex digit and would otherwise
    // be read as part of the escape.
    EXPECT_GT(Text::EstimateSize(std::string("a\xFF" "b"), 10, 1, 0).x, 0);
}

// World labels (site prices, idle boxes) sit under every screen canvas, whatever order they ask for:
// a label's own high order, or a nested canvas lifting part of it, never puts it over the HUD.
TEST_F(DrawListTest, WorldSpaceLabelsDrawUnderTheScreenCanvases) {
    GameObject* camObject = world.CreateObject("Camera");
    camObject->transform().setPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    Canvas* hud = MakeCanvas("Hud", 0);
    MakeImage(hud->transform(), "button", {0, 0}, {10, 10});
    Canvas* label = MakeCanvas("Label", 900);
    label->renderMode = RenderMode::WorldSpace;
    // Without a camera a world-space canvas isn't drawn at all, and the comparison would have
    // nothing to look at.
    label->worldCamera.reset(cam);
    MakeImage(label->transform(), "price", {0, 0}, {10, 10});
    RectTransform* pop = MakeCentred(label->transform(), "pop", {0, 0}, {10, 10});
    Canvas* nested = pop->gameObject().AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 1000;
    MakeImage(pop->transform(), "fill", {0, 0}, {10, 10});

    const UiDrawList list = draw();
    const UiDrawItem* button = find(list, "button");
    ASSERT_NE(button, nullptr);
    for (const char* part : {"price", "fill"}) {
        const UiDrawItem* item = find(list, part);
        ASSERT_NE(item, nullptr) << part;
        // A smaller depth means drawn earlier, so underneath. It has to hold for the label's own
        // 900 and for the 1000 of the nested canvas, although the HUD asks for 0.
        EXPECT_LT(item->depth, button->depth) << part;
    }
}

// A world label is drawn only when all of it lies beyond the camera's near plane. One straddling the
// plane through the camera projects a corner far off (or turned over), and its quad covered the view.
TEST_F(DrawListTest, WorldLabelsCrossingTheNearPlaneAreNotDrawn) {
    GameObject* camObject = world.CreateObject("Camera");
    camObject->transform().setPosition({0, 0, 0});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->nearClipPlane = 0.3f;
    struct Case {
        const char* where;
        Vec3 position;
        bool drawn;
    };
    // The label is 2 m square, facing the camera's way.
    const Case cases[] = {{"ahead", {0, 0, 5}, true},
                          {"ahead, off to the side", {3, -2, 5}, true},
                          {"across the camera's plane", {0, -1, 0.5f}, false},
                          {"its near edge inside the near plane", {0, 0, 1.1f}, false},
                          {"wholly behind", {0, 0, -5}, false}};
    // Tilted by 60 degrees, the 2 m label reaches sin 60 = 0.87 m toward and away from the camera.
    // At z = 5 its nearest edge is at 4.13, well ahead; at 1.1 it is at 0.23, inside the near
    // plane of 0.3; at 0.5 it is behind the camera.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Canvas* label = MakeCanvas("Label", 0);
        label->renderMode = RenderMode::WorldSpace;
        label->worldCamera.reset(cam);
        label->transform().setPosition(c.position);
        label->transform().setLocalScale({0.01f, 0.01f, 0.01f});
        // Tilted back by 60 degrees: its top leans away from the camera, its bottom toward it.
        label->transform().setRotation(Quat::Euler(60, 0, 0));
        label->GetComponent<RectTransform>()->setSizeDelta({200, 200});
        MakeImage(label->transform(), "panel", {0, 0}, {200, 200});
        const UiDrawList list = draw();
        EXPECT_EQ(find(list, "panel") != nullptr, c.drawn);
        // 4 * 1080 is a generous limit for a label that is really in view; a corner projected from
        // near the camera's plane would go far beyond it.
        for (const UiDrawItem& it : list) EXPECT_LT(it.screenRect.width, 4 * 1080.f) << "a label spans far past the screen";
        // The label is removed at once, since find() returns the first "panel" and one left over
        // from an earlier case would answer for the next.
        world.DestroyImmediate(&label->gameObject());
    }
}

// While a full-screen view holds the world's labels back, only those under its root are drawn (and hit);
// the screen canvases are untouched, and the labels come back once every holder has let go.
TEST_F(DrawListTest, HeldWorldLabelsAreLeftOutUntilEveryHolderLetsGo) {
    GameObject* camObject = world.CreateObject("Camera");
    camObject->transform().setPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    MakeImage(MakeCanvas("Hud")->transform(), "button", {0, 0}, {10, 10});
    // Makes a world label, under the given parent or at the top level, whose only graphic is
    // called after it with " panel" added. Those are the names that drawn() lists.
    auto label = [&](const std::string& name, Transform* parent) {
        Canvas* c = MakeCanvas(name);
        if (parent) c->transform().SetParent(parent, false);
        c->renderMode = RenderMode::WorldSpace;
        c->worldCamera.reset(cam);
        c->transform().setLocalScale({0.01f, 0.01f, 0.01f});
        MakeImage(c->transform(), name + " panel", {0, 0}, {100, 100});
    };
    GameObject* closeUp = world.CreateObject("CloseUp");
    label("site", nullptr);
    label("segment", &closeUp->transform());
    auto drawn = [&] {
        std::vector<std::string> names;
        for (const UiDrawItem& it : draw()) names.push_back(it.graphic->gameObject().name());
        return names;
    };
    using Names = std::vector<std::string>;
    CanvasSystem& canvases = world.system<CanvasSystem>();
    // Only the addresses serve, as keys that tell the two holders apart; the values don't matter.
    const int wheel = 0, game = 0;
    EXPECT_EQ(drawn(), (Names{"site panel", "segment panel", "button"}));
    canvases.HoldWorldLabels(&wheel, closeUp);
    EXPECT_EQ(drawn(), (Names{"segment panel", "button"})) << "the close-up keeps its own labels only";
    // With two holds a label is drawn only if both allow it. A null root allows none, so the
    // close-up's own label goes as well.
    canvases.HoldWorldLabels(&game, nullptr);
    EXPECT_EQ(drawn(), (Names{"button"})) << "a game's view keeps none";
    canvases.ReleaseWorldLabels(&wheel);
    EXPECT_EQ(drawn(), (Names{"button"})) << "the game still holds them";
    canvases.ReleaseWorldLabels(&game);
    EXPECT_EQ(drawn(), (Names{"site panel", "segment panel", "button"}));
    // A close-up destroyed while it holds keeps holding (its owner lets go), and keeps nothing.
    canvases.HoldWorldLabels(&wheel, closeUp);
    world.DestroyImmediate(closeUp);
    // The segment label died with its parent. The site label must stay hidden: a hold whose root
    // is gone must not turn into no hold.
    EXPECT_EQ(drawn(), (Names{"button"}));
    canvases.ReleaseWorldLabels(&wheel);
    EXPECT_EQ(drawn(), (Names{"site panel", "button"}));
}
