// The canvas lays out only the boxes that changed. Each case makes one kind of change in two copies
// of the same scene: one laid out the way the canvas does it, the other laid out whole every pass.
// Every box of the two must match after every frame, and a settled canvas does no layout work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestKit.h"

using namespace engine;
using namespace uikit;

namespace {

constexpr float kStep = 1.f / 60.f;

// Resizes a box when it goes: a change made while the frame's destroys run, after the layout pass.
class ResizeOnDestroy : public Component {
public:
    Ref<RectTransform> target;
    void OnDestroy() override {
        if (RectTransform* t = target.get()) t->setSizeDelta({500, 700});
    }
};

// Non-owning pointers into one built scene. Both copies have the same fields, so one change
// function can act on either. A change that destroys an object leaves its pointer here stale, so a
// later change must not use it.
struct MarksScene {
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    RectTransform *panel = nullptr, *stretch = nullptr, *corner = nullptr;
    RectTransform* column = nullptr;
    VerticalLayoutGroup* group = nullptr;
    RectTransform *row0 = nullptr, *row1 = nullptr, *row2 = nullptr, *row3 = nullptr;
    Text *row0Text = nullptr, *row2Text = nullptr;
    LayoutElement* row1Element = nullptr;
    RectTransform* label = nullptr;
    Text* labelText = nullptr;
    ContentSizeFitter* labelFitter = nullptr;
    GameObject* plain = nullptr;  // an object without a box, inside the canvas
    RectTransform* underPlain = nullptr;
    RectTransform* nestedBox = nullptr;
};

Text* AddText(RectTransform& box, const std::string& text, float size) {
    auto* t = box.gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    return t;
}

// A panel with a stretched child and a corner box; a column group whose rows take their heights from
// a text, a layout element and a fitted text; a label fitted to its text; a box under an object
// without one; a nested canvas. The scaler's reference differs from the screen, so its factor counts.
MarksScene Build() {
    // Everything goes into the current world, so a scene is built right after its world is
    // constructed. The comparison pairs boxes by index, so every call must create the same objects
    // in the same order.
    MarksScene s;
    s.canvas = MakeCanvas();
    s.scaler = s.canvas->gameObject().GetComponent<CanvasScaler>();
    s.scaler->referenceResolution = {800, 1280};
    s.scaler->matchWidthOrHeight = 0.5f;
    Transform& root = s.canvas->transform();

    s.panel = MakeCentred(root, "panel", {-100, 300}, {400, 600});
    s.stretch = MakeCentred(s.panel->transform(), "stretch", {0, 0}, {0, 0});
    // Anchored to the panel's corners, the offsets below leave 400 - 10 - 30 = 360 by 600 - 20 -
    // 40 = 540. The size follows the panel, and corner hangs on the top right, so resizing the
    // panel reaches three boxes.
    s.stretch->StretchToParent();
    s.stretch->setOffsetMin({10, 20});
    s.stretch->setOffsetMax({-30, -40});
    s.corner = MakeBox(s.stretch->transform(), "corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50});

    s.column = MakeCentred(root, "column", {250, -200}, {300, 800});
    s.group = s.column->gameObject().AddComponent<VerticalLayoutGroup>();
    s.group->padding = {10, 10, 20, 20};
    s.group->spacing = 5;
    s.group->childAlignment = TextAnchor::UpperCenter;
    // The group sets the row heights, so the 10 each row is made with is replaced: row1 gets its
    // preferred 40. With force expand off, the column's unused height goes to no row.
    s.group->childControlHeight = true;
    s.group->childForceExpandWidth = s.group->childForceExpandHeight = false;
    s.row0 = MakeCentred(s.column->transform(), "row0", {0, 0}, {200, 10});
    s.row0Text = AddText(*s.row0, "Row zero", 30);
    s.row1 = MakeCentred(s.column->transform(), "row1", {0, 0}, {150, 10});
    s.row1Element = s.row1->gameObject().AddComponent<LayoutElement>();
    s.row1Element->minHeight = 20;
    s.row1Element->preferredHeight = 40;
    s.row2 = MakeCentred(s.column->transform(), "row2", {0, 0}, {100, 10});
    s.row2Text = AddText(*s.row2, "Fitted", 24);
    // In the scene as built, the fitter drives only the width and the group only the height, so
    // they never write the same axis.
    s.row2->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    s.row3 = MakeCentred(s.column->transform(), "row3", {0, 0}, {120, 10});
    AddText(*s.row3, "Hidden row", 20);
    s.row3->gameObject().SetActive(false);

    s.label = MakeBox(root, "label", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {10, 10});
    s.labelText = AddText(*s.label, "Coins 0", 40);
    s.labelFitter = s.label->gameObject().AddComponent<ContentSizeFitter>();
    s.labelFitter->horizontalFit = s.labelFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    s.plain = GameObject::Create("plain", &root);
    s.underPlain = MakeCentred(s.plain->transform(), "underPlain", {5, 5}, {20, 20});

    GameObject* nested = GameObject::Create("nested", &root);
    RectTransform::Ensure(*nested).StretchToParent();
    nested->AddComponent<Canvas>()->overrideSorting = true;
    s.nestedBox = MakeBox(nested->transform(), "nestedBox", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    return s;
}

struct Box {
    std::string path;
    Vec3 localPosition, scale;
    Vec2 anchored, size, anchorMin, anchorMax, pivot;
    Rect rect;
    // Compares every field, floats exactly and without a tolerance. Laying out only what changed
    // must give values equal to a whole layout, not merely close ones.
    bool operator==(const Box&) const = default;
};

std::string PathOf(const Transform& t) {
    std::string s = t.gameObject().name();
    for (const Transform* p = t.parent(); p; p = p->parent()) s = p->gameObject().name() + "/" + s;
    return s;
}

std::vector<Box> Boxes(World& w) {
    std::vector<Box> out;
    for (GameObject* g : w.AllObjects(true))
        if (RectTransform* rt = g->GetComponent<RectTransform>()) {
            Transform& t = g->transform();
            out.push_back({PathOf(t), t.localPosition(), t.localScale(), rt->anchoredPosition(), rt->sizeDelta(),
                           rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->rect()});
        }
    return out;
}

std::string Describe(const Box& b) {
    // std::to_string gives six decimals, while boxes are compared exactly, and scale, anchors and
    // pivot are not printed. If two descriptions read the same, the difference lies there.
    auto v2 = [](Vec2 v) { return std::to_string(v.x) + "," + std::to_string(v.y); };
    return b.path + " at " + std::to_string(b.localPosition.x) + "," + std::to_string(b.localPosition.y) + " anchored " +
           v2(b.anchored) + " size " + v2(b.size) + " rect " + v2(b.rect.position()) + " " + v2(b.rect.size());
}

void ExpectSameBoxes(World& live, World& whole) {
    std::vector<Box> a = Boxes(live), b = Boxes(whole);
    // A failed ASSERT returns from this function only. That keeps the loop from reading past the
    // shorter list, while the caller goes on to its next frame.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "laid out as changed: " << Describe(a[i]) << "\nlaid out whole:     " << Describe(b[i]);
}

// The functions take the scene as a parameter and capture nothing, because each runs twice, once
// per copy. An empty next means the case has a single change.
struct Case {
    const char* name;
    std::function<void(MarksScene&)> change;
    std::function<void(MarksScene&)> next = {};  // a second change, one frame later
};

class LayoutMarksTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::RestoreDefaults(); }
    void TearDown() override {
        Text::SetMeasure({});
        Screen::RestoreDefaults();
    }

    // Builds the scene twice, makes the change in both, and compares every box for a few frames.
    static void ExpectUpToDate(const Case& k) {
        SCOPED_TRACE(k.name);
        World live;
        MarksScene a = Build();
        World whole;
        MarksScene b = Build();
        // Only whole is asked for a full layout, again before each step, so live has nothing but
        // its own marks to go by. Without the request both sides would work the same way and the
        // comparison would prove nothing.
        auto frame = [&] {
            live.Step(kStep);
            whole.system<CanvasSystem>().RequestFullLayout();
            whole.Step(kStep);
        };
        // Changes may create or destroy objects, and one calls World::Get(), so each copy's world
        // is made current before the function runs on it. whole is left current afterwards.
        auto apply = [&](const std::function<void(MarksScene&)>& fn) {
            live.MakeCurrent();
            fn(a);
            whole.MakeCurrent();
            fn(b);
        };
        // Two frames let the first layout settle. A box still marked from building would be laid
        // out anyway and could hide a mark that the change failed to set.
        frame();
        frame();
        ExpectSameBoxes(live, whole);
        apply(k.change);
        // Several frames are compared because some effects come late: destroys run after the
        // layout pass, so what they change is laid out a frame later. The second change goes in
        // after the first frame's check, which leaves two frames to check its result.
        for (int i = 0; i < 3; ++i) {
            frame();
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            ExpectSameBoxes(live, whole);
            if (i == 0 && k.next) apply(k.next);
        }
    }
};

}  // namespace

TEST_F(LayoutMarksTest, EveryKindOfChangeLeavesTheBoxesAsAWholeLayoutWould) {
    using FitMode = ContentSizeFitter::FitMode;
    // Each row is a kind of change that has to mark the boxes it affects, so a new way to alter
    // the layout belongs here. In rows such as "fitter disabled", a box loses what sets its size
    // and is given a new one in the same frame.
    const Case cases[] = {
        {"nothing", [](MarksScene&) {}},
        {"size delta", [](MarksScene& s) { s.panel->setSizeDelta({420, 500}); }},
        {"pivot", [](MarksScene& s) { s.panel->setPivot({0, 1}); }},
        {"anchors", [](MarksScene& s) { s.stretch->setAnchorMin({0.2f, 0}); s.stretch->setAnchorMax({0.8f, 0.5f}); }},
        {"offsets", [](MarksScene& s) { s.stretch->setOffsetMax({-60, -10}); }},
        {"anchored position", [](MarksScene& s) { s.corner->setAnchoredPosition({-15, -25}); }},
        {"inset from an edge", [](MarksScene& s) { s.corner->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 12, 30); }},
        {"move through the Transform", [](MarksScene& s) { s.panel->transform().setLocalPosition({10, 20, 0}); }},
        {"move of a box in a group", [](MarksScene& s) { s.row1->transform().setLocalPosition({-50, 0, 0}); }},
        {"rotation and scale", [](MarksScene& s) {
             s.panel->transform().setLocalEulerAngles({0, 0, 30});
             s.column->transform().setLocalScale({2, 0.5f, 1});
         }},
        {"into a group", [](MarksScene& s) { s.corner->transform().SetParent(&s.column->transform(), false); }},
        {"out of a group", [](MarksScene& s) { s.row1->transform().SetParent(&s.canvas->transform()); }},
        {"sibling order", [](MarksScene& s) { s.row2->transform().SetAsFirstSibling(); }},
        {"deactivated", [](MarksScene& s) { s.row0->gameObject().SetActive(false); }},
        {"activated", [](MarksScene& s) { s.row3->gameObject().SetActive(true); }},
        {"added", [](MarksScene& s) { MakeCentred(s.column->transform(), "row4", {0, 0}, {80, 30}); }},
        {"destroyed", [](MarksScene& s) { Destroy(s.row1->gameObject()); }},
        {"destroyed at once", [](MarksScene& s) { World::Get().DestroyImmediate(&s.row1->gameObject()); }},
        {"changed while its destroy runs", [](MarksScene& s) {
             // Destroy leaves row0 in place until the frame's destroys run, and only then is the
             // panel set to 500x700. That is too late for this frame's pass, so the mark must last
             // into the next.
             s.row0->gameObject().AddComponent<ResizeOnDestroy>()->target.reset(s.panel);
             Destroy(s.row0->gameObject());
         }},
        {"fitted text", [](MarksScene& s) { s.labelText->text = "Coins 1,234,567"; }},
        {"fitted font size", [](MarksScene& s) { s.labelText->fontSize = 64; }},
        {"text a group reads", [](MarksScene& s) { s.row0Text->fontSize = 50; }},
        {"fitted text in a group", [](MarksScene& s) { s.row2Text->text = "Fitted and much wider"; }},
        {"text measure", [](MarksScene&) {
             // Width becomes characters times font size and height twice the font size, so "Coins
             // 0" at 40 measures 280 by 80. No component is touched, yet every fitted text has to
             // be measured again.
             Text::SetMeasure([](std::string_view t, float size, float, float) { return Vec2{t.size() * size, size * 2}; });
         }},
        {"fitted text destroyed", [](MarksScene& s) { Destroy(s.labelText); }},
        {"layout element sizes", [](MarksScene& s) { s.row1Element->preferredHeight = 90; }},
        {"layout element ignored", [](MarksScene& s) { s.row1Element->ignoreLayout = true; }},
        {"layout element disabled", [](MarksScene& s) { s.row1Element->setEnabled(false); }},
        {"group spacing and padding", [](MarksScene& s) { s.group->spacing = 12; s.group->padding.top = 60; }},
        {"group alignment", [](MarksScene& s) { s.group->childAlignment = TextAnchor::LowerRight; }},
        {"group takes the widths", [](MarksScene& s) { s.group->childControlWidth = true; }},
        {"group disabled", [](MarksScene& s) { s.group->setEnabled(false); s.row0->setSizeDelta({90, 90}); }},
        {"group added", [](MarksScene& s) { s.panel->gameObject().AddComponent<HorizontalLayoutGroup>()->padding.left = 7; }},
        {"group destroyed", [](MarksScene& s) { Destroy(s.group); s.row0->setAnchoredPosition({3, 4}); }},
        {"fit mode", [](MarksScene& s) { s.labelFitter->horizontalFit = FitMode::MinSize; }},
        {"fitter disabled", [](MarksScene& s) { s.labelFitter->setEnabled(false); s.label->setSizeDelta({33, 44}); }},
        {"screen size", [](MarksScene&) { Screen::SetResolution(720, 1280, false); }},
        {"scaler reference", [](MarksScene& s) { s.scaler->referenceResolution = {1080, 1920}; }},
        {"scaler match", [](MarksScene& s) { s.scaler->matchWidthOrHeight = 1; }},
        {"scaler disabled", [](MarksScene& s) { s.scaler->setEnabled(false); }},
        {"canvas to world space", [](MarksScene& s) { s.canvas->renderMode = RenderMode::WorldSpace; s.panel->setSizeDelta({1, 2}); }},
        {"canvas moved", [](MarksScene& s) { s.canvas->transform().setPosition({0, 0, 0}); }},
        {"changed while the canvas is off", [](MarksScene& s) { s.canvas->setEnabled(false); s.panel->setSizeDelta({200, 200}); },
         [](MarksScene& s) { s.canvas->setEnabled(true); }},
        {"changed while its parent is inactive",
         [](MarksScene& s) {
             s.panel->gameObject().SetActive(false);
             s.panel->setSizeDelta({250, 350});
             s.scaler->referenceResolution = {1080, 1920};
         },
         [](MarksScene& s) { s.panel->gameObject().SetActive(true); }},
        {"out of the canvas and back", [](MarksScene& s) { s.corner->transform().SetParent(nullptr); s.panel->setSizeDelta({300, 300}); },
         [](MarksScene& s) { s.corner->transform().SetParent(&s.stretch->transform(), false); }},
        {"nested canvas", [](MarksScene& s) { s.nestedBox->setAnchorMax({1, 0.9f}); }},
        {"under an object without a box", [](MarksScene& s) {
             s.underPlain->setAnchoredPosition({40, 50});
             s.plain->transform().setLocalPosition({7, 8, 0});
         }},
    };
    // Nothing is put back between rows, only in TearDown: rows after "text measure" keep that
    // measure, and rows after "screen size" run at 720x1280. Both copies see the same values, but
    // moving a row can change what it runs with.
    for (const Case& k : cases) ExpectUpToDate(k);
}

TEST_F(LayoutMarksTest, ASettledCanvasDoesNoLayoutWorkAndAChangeOnlyItsBoxes) {
    World world;
    MarksScene s = Build();
    // Bound as a reference, so later reads see the running totals. They count from the world's
    // start, so the work of one step is measured as a difference.
    const auto& counters = world.system<CanvasSystem>().layoutCounters();
    world.Step(kStep);
    world.Step(kStep);
    uint64_t settled = counters.boxesLaidOut;
    for (int i = 0; i < 5; ++i) world.Step(kStep);
    EXPECT_EQ(counters.boxesLaidOut, settled);
    // Seven steps have run, two to settle and five more. This shows that the passes did take place
    // and found nothing to lay out.
    EXPECT_GE(counters.passes, 7u);

    // These functions capture the one scene, so the rows run in order and build on each other. A
    // row that expects work must set a value unlike the present one: the font goes from 30 to 31,
    // the label from "Coins 0" to "Coins 10".
    struct Change {
        const char* name;
        std::function<void()> make;
        uint64_t boxes;  // laid out by the next pass
    };
    const Change changes[] = {
        {"a leaf moved", [&] { s.corner->setAnchoredPosition({-9, -9}); }, 1},
        {"a box with two under it resized", [&] { s.panel->setSizeDelta({410, 610}); }, 3},
        // The row's group places all three active rows again.
        {"a row's text", [&] { s.row0Text->fontSize = 31; }, 4},
        {"a label's text", [&] { s.labelText->text = "Coins 10"; }, 1},
        {"a non-layout text", [&] { s.row3->gameObject().GetComponent<Text>()->text = "still hidden"; }, 0},
    };
    for (const Change& c : changes) {
        c.make();
        // Read after the change and before the step, so only boxes laid out by the pass are
        // counted.
        uint64_t before = counters.boxesLaidOut;
        world.Step(kStep);
        EXPECT_EQ(counters.boxesLaidOut - before, c.boxes) << c.name;
        before = counters.boxesLaidOut;
        world.Step(kStep);
        EXPECT_EQ(counters.boxesLaidOut, before) << c.name << ": settled again";
    }
}

TEST_F(LayoutMarksTest, MarkedBoxesAndWatchedControllersMayGoBeforeThePass) {
    {
        // The block ends this world before the next one is constructed, so layout state kept
        // outside a world would show up there.
        World world;
        MarksScene s = Build();
        world.Step(kStep);
        // Marked, then gone before the pass that would lay them out.
        s.panel->setSizeDelta({1, 1});
        s.row1Element->preferredHeight = 5;
        world.DestroyImmediate(&s.panel->gameObject());
        world.DestroyImmediate(s.group);
        // The text changes after this Destroy but before the step, and the check below still wants
        // the width of "Coins 0", fitted in the first step. A fitter on its way out must not fit
        // the new text.
        Destroy(s.labelFitter);
        s.labelText->text = "Coins 99";
        world.Step(kStep);
        world.Step(kStep);
        EXPECT_NEAR(s.label->sizeDelta().x, Text::Measure("Coins 0", 40, 1, 0).x, 1e-4f);  // its fitter went first
        // The world goes with marks pending and a controller watched.
        s.row0->setSizeDelta({5, 5});
        s.row2Text->text = "pending";
    }
    // The next world starts clean.
    World next;
    MarksScene t = Build();
    next.Step(kStep);
    EXPECT_GT(next.system<CanvasSystem>().layoutCounters().boxesLaidOut, 0u);
    // 40 is what a freshly built row1 prefers; the scene before had asked for 5, and the box
    // itself is made 10 high.
    EXPECT_NEAR(t.row1->rect().height, 40, 1e-4f);
}
