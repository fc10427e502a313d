/*
 * Feeds pointer input into small canvases and checks which object is hit and which events follow
 * from it. Input is queued through InputFeed and takes effect in the next frame, so the helpers
 * press, move and release each run one. Hits come top first; handlers are looked for from the hit
 * object up through its parents, and a press that turns into a drag may go to a different object
 * than the click would. Expected points are pixels of the 1080x1920 screen with the origin at the
 * bottom left. Most scenes come from build(); scrolling, sliders, world-space boards and late
 * canvases set up their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiTestKit.h"

using namespace engine;
using namespace uikit;

namespace {

constexpr float kDt = 1.f / 60.f;

// On a 1080x1920 screen (scale 1): button A covers x 390..690, y 860..1060; B, drawn after it,
// covers x 490..790 over the same rows; a full-screen background is under both.
struct UiScene {
    Canvas* canvas = nullptr;
    Image* background = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    // The click listeners hold a reference to this struct, so it must stay in place for as long as
    // its buttons can be clicked.
    int aClicks = 0, bClicks = 0;
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::RestoreDefaults(); }
    void TearDown() override { Screen::RestoreDefaults(); }

    // Fills the scene in drawing order: the background first, then A, then B, so that B lies on
    // top where the two overlap. Both buttons get a listener that counts into s.
    void build(UiScene& s, bool withBackground = true) {
        s.canvas = MakeCanvas();
        if (withBackground) {
            // Anchors from 0 to 1 with no offsets make the background as large as the canvas, so
            // with it no point of the screen is free of UI.
            RectTransform* bg = MakeBox(s.canvas->transform(), "background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            s.background = bg->gameObject().AddComponent<Image>();
        }
        s.a = MakeButton(s.canvas->transform(), "A", {0, 0}, {300, 200});
        s.b = MakeButton(s.canvas->transform(), "B", {100, 0}, {300, 200});
        s.a->onClick.Add([&s] { ++s.aClicks; });
        s.b->onClick.Add([&s] { ++s.bClicks; });
    }

    // Gives the name of the topmost hit, or an empty string when nothing takes the point.
    std::string topAt(Vec2 p) {
        auto hits = EventSystem::current().RaycastAll(p);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }

    void press(Vec2 p) { InputFeed::PointerDown(p); world.Step(kDt); }
    void move(Vec2 p) { InputFeed::PointerMove(p); world.Step(kDt); }
    void release(Vec2 p) { InputFeed::PointerUp(p); world.Step(kDt); }
    void tap(Vec2 p) { press(p); release(p); }

    World world;
};

// The buttons share x 490..690. So 600 lies on both, 420 on A alone and 760 on B alone, while
// (100, 100) touches neither.
const Vec2 kOverlap{600, 960};
const Vec2 kOnlyA{420, 960};
const Vec2 kOnlyB{760, 960};
const Vec2 kEmpty{100, 100};

}  // namespace

TEST_F(EventSystemTest, HitTestPicksTheTopMostTakingGraphic) {
    struct Case {
        const char* name;
        std::function<void(UiScene&)> change;
        const char* top;
    };
    const Case cases[] = {
        {"later sibling on top", [](UiScene&) {}, "B"},
        {"group not blocking lets it through", [](UiScene& s) { s.b->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "A"},
        {"group alpha 0 still blocks", [](UiScene& s) { s.b->gameObject().AddComponent<CanvasGroup>()->alpha = 0; }, "B"},
        {"not a raycast target", [](UiScene& s) { s.b->GetComponent<Image>()->raycastTarget = false; }, "A"},
        {"inactive object", [](UiScene& s) { s.b->gameObject().SetActive(false); }, "A"},
        {"disabled image", [](UiScene& s) { s.b->GetComponent<Image>()->setEnabled(false); }, "A"},
        {"moved to last sibling", [](UiScene& s) { s.a->transform().SetAsLastSibling(); }, "A"},
        {"a canvas sorted higher wins", [](UiScene& s) {
             // Order 1 is above the main canvas, so A wins over B although B is the later sibling
             // in the scene as built.
             Canvas* top = MakeCanvas("Top", 1);
             s.a->transform().SetParent(&top->transform());
         }, "A"},
        {"a canvas sorted lower loses", [](UiScene& s) {
             // Order -1 puts B under everything on the main canvas, so A is the first to take the
             // point.
             Canvas* low = MakeCanvas("Low", -1);
             s.b->transform().SetParent(&low->transform());
         }, "A"},
        {"group on the canvas turns everything off", [](UiScene& s) { s.canvas->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a world and a scene of its own, since a moved button or an added group
        // would otherwise carry over to the next one.
        World w;
        UiScene s;
        build(s);
        c.change(s);
        // The frame runs after the change, so that the hit test works on the changed scene.
        w.Step(kDt);
        EXPECT_EQ(topAt(kOverlap), c.top) << c.name;
    }
}

TEST_F(EventSystemTest, AllHitsComeTopFirstAndACanvasWithoutRaycasterIsNotHit) {
    UiScene s;
    build(s);
    world.Step(kDt);
    auto hits = EventSystem::current().RaycastAll(kOverlap);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "background"}));

    // The third argument leaves out the raycaster. C covers the same area as B and is drawn above
    // it by order 5, yet takes no hit.
    Canvas* silent = MakeCanvas("Silent", 5, false);
    MakeButton(silent->transform(), "C", {100, 0}, {300, 200});
    world.Step(kDt);
    EXPECT_EQ(topAt(kOverlap), "B");
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* name;
        Vec2 down, up;
        std::function<void(UiScene&)> change;
        int aClicks, bClicks;
    };
    const auto none = [](UiScene&) {};
    // A click needs both ends on one button: pressing A and releasing on B counts for neither. The
    // last three cases switch A off in different ways, and none of them passes the click on.
    const Case cases[] = {
        {"press and release on A", kOnlyA, kOnlyA, none, 1, 0},
        {"on the overlap B takes it", kOverlap, kOverlap, none, 0, 1},
        {"released elsewhere", kOnlyA, kEmpty, none, 0, 0},
        {"released on another button", kOnlyA, kOnlyB, none, 0, 0},
        {"pressed elsewhere", kEmpty, kOnlyA, none, 0, 0},
        {"not interactable", kOnlyA, kOnlyA, [](UiScene& s) { s.a->interactable = false; }, 0, 0},
        {"group not interactable", kOnlyA, kOnlyA, [](UiScene& s) { s.a->gameObject().AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
        {"disabled button", kOnlyA, kOnlyA, [](UiScene& s) { s.a->setEnabled(false); }, 0, 0},
    };
    for (const Case& c : cases) {
        World w;
        UiScene s;
        build(s);
        c.change(s);
        InputFeed::PointerDown(c.down);
        w.Step(kDt);
        // The pointer is moved in a frame of its own, so the release happens where the pointer
        // already is.
        InputFeed::PointerMove(c.up);
        w.Step(kDt);
        InputFeed::PointerUp(c.up);
        w.Step(kDt);
        // One more frame gives a late or repeated click the chance to show up in the counts.
        w.Step(kDt);
        EXPECT_EQ(s.aClicks, c.aClicks) << c.name;
        EXPECT_EQ(s.bClicks, c.bClicks) << c.name;
    }
}

TEST_F(EventSystemTest, ClickListenersAreAddedRemovedByKeyAndCleared) {
    UiScene s;
    build(s);
    int keyed = 0, other = 0;
    int key = 0;
    // The address of key marks this listener, so it can be removed later without touching the
    // others.
    s.a->onClick.Add([&] { ++keyed; }, &key);
    s.a->onClick.Add([&] { ++other; });
    tap(kOnlyA);
    s.a->onClick.Remove(&key);
    tap(kOnlyA);
    s.a->onClick.Clear();
    tap(kOnlyA);
    // The keyed listener hears only the first tap. The other one and the scene's own counter hear
    // two, and after Clear nobody hears the third.
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(s.aClicks, 2);
    EXPECT_TRUE(s.a->onClick.empty());
}

namespace {
// Asks the question from a component's Update in the very frame of the press, as game code does.
// The event system must therefore know of the press before components are updated.
struct OverUiProbe : Component {
    std::vector<bool> downOverUi;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) downOverUi.push_back(EventSystem::current().IsPointerOverGameObject());
    }
};
}  // namespace

TEST_F(EventSystemTest, PointerOverGameObjectAnswersWhileThePressIsOnUi) {
    UiScene s;
    // Without the background: it fills the screen, and every point would then count as over UI.
    build(s, false);
    auto* probe = world.CreateObject("probe")->AddComponent<OverUiProbe>();
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());  // no pointer yet
    tap(kOnlyA);
    tap(kEmpty);
    // The button is still visible but no longer takes the pointer, so the third press counts as
    // off the UI and gives no click.
    s.a->GetComponent<Image>()->raycastTarget = false;
    tap(kOnlyA);
    EXPECT_EQ(probe->downOverUi, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.aClicks, 1);
}

namespace {
// Writes down every pointer and drag event in the order it arrives. Each drag entry also carries
// the movement in x since the last one, cut to whole pixels.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override { log.push_back("drag " + std::to_string(static_cast<int>(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};
}  // namespace

TEST_F(EventSystemTest, EventsReachHandlersUpTheParentsInOrder) {
    Canvas* canvas = MakeCanvas();
    RectTransform* pad = MakeCentred(canvas->transform(), "pad", {0, 0}, {600, 600});
    auto* rec = pad->gameObject().AddComponent<Recorder>();
    MakeImage(pad->transform(), "face", {0, 0}, {600, 600});  // hit a child: handlers are found on the parent
    press({540, 960});
    move({545, 960});  // below the 10 px drag threshold
    // Now 20 px from the press, so the drag begins and its first step comes in the same frame. The
    // step is 560 - 545 = 15, measured from the last frame and not from the press.
    move({560, 960});
    move({580, 960});
    release({580, 960});
    // The click still arrives after a drag, because one object handles both the press and the
    // drag. It comes between "up" and "end".
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "begin", "drag 15", "drag 20", "up", "click", "end"}));
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheButtonClickAndMovesTheContent) {
    Canvas* canvas = MakeCanvas();
    // A 600x800 viewport in the middle (screen y 560..1360) over a column of ten 100-high rows.
    RectTransform* view = MakeCentred(canvas->transform(), "view", {0, 0}, {600, 800});
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<RectMask2D>();
    // Anchored and pivoted at the top edge, the content rests at anchored y = 0 and moves up as
    // that value grows.
    RectTransform* content = MakeBox(view->transform(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* col = content->gameObject().AddComponent<VerticalLayoutGroup>();
    col->childControlWidth = col->childControlHeight = true;
    // The rows keep their preferred height of 100, and the fitter then makes the content 10 * 100
    // = 1000 high.
    col->childForceExpandHeight = false;
    content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<int> clicks(10, 0);
    for (int i = 0; i < 10; ++i) {
        Button* row = MakeButton(content->transform(), "row" + std::to_string(i), {0, 0}, {10, 10});
        row->gameObject().AddComponent<LayoutElement>()->preferredHeight = 100;
        row->onClick.Add([&clicks, i] { ++clicks[i]; });
    }
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content.reset(content);
    scroll->horizontal = false;
    world.Step(kDt);
    ASSERT_NEAR(content->rect().height, 1000, 0.01f);
    // 1 means the top. The content is 200 higher than the 800 viewport, which is the whole
    // distance there is to scroll.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    tap({540, 1300});  // row 0
    EXPECT_EQ(clicks[0], 1);

    press({540, 1300});
    move({540, 1350});  // past the threshold: the drag goes to the scroll view and starts here
    move({540, 1450});
    release({540, 1450});
    EXPECT_EQ(clicks[0], 1);
    // Only the 100 px after the drag began move the content; the first 50 went into starting it.
    // That is half of the 200 there is to scroll.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.f / 200.f, 1e-3f);

    press({540, 1000});  // a drag far past the end is held at the bottom
    move({540, 1020});
    move({540, 1900});
    release({540, 1900});
    // The last 100 px of scrolling are left and the drag asks for far more, so the position stops
    // at 0.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);

    scroll->setVerticalNormalizedPosition(1);
    world.Step(kDt);
    // Back at the top, row 8 spans y 460..560, just below the viewport's edge at 560.
    tap({540, 500});  // row 8 hangs below the viewport: clipped, so nothing takes it
    EXPECT_EQ(clicks[8], 0);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(EventSystemTest, ToggleFlipsAndSliderFollowsThePress) {
    Canvas* canvas = MakeCanvas();
    auto* toggle = MakeImage(canvas->transform(), "toggle", {0, 400}, {100, 100})->gameObject().AddComponent<Toggle>();
    Image* check = MakeImage(toggle->transform(), "check", {0, 0}, {80, 80});
    check->raycastTarget = false;
    toggle->graphic.reset(check);
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    // Sets the state without calling listeners, so the only entry in seen comes from the tap that
    // turns the toggle off again.
    toggle->SetIsOnWithoutNotify(true);
    tap({540, 1360});
    EXPECT_FALSE(toggle->isOn());
    // The check mark is hidden through its renderer alpha; the image's own colour isn't what is
    // read here.
    EXPECT_EQ(check->canvasRendererColor().a, 0);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{false}));

    // A 500-wide slider at the centre: screen x 290..790.
    RectTransform* area = MakeCentred(canvas->transform(), "slider", {0, -400}, {500, 40});
    area->gameObject().AddComponent<Image>();
    RectTransform* fill = MakeBox(*&area->transform(), "fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = area->gameObject().AddComponent<Slider>();
    slider->fillRect.reset(fill);
    slider->maxValue = 10;
    // Values run from 0 to 10 in whole steps: 150 of 500 px is 30 percent, so 3, and 400 of 500 is
    // 80 percent, so 8.
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    // The press alone already sets the value, before any drag. The release at the last point adds
    // no further change.
    press({290 + 150, 560});  // 30%
    move({290 + 400, 560});   // 80%
    release({290 + 400, 560});
    EXPECT_EQ(values, (std::vector<float>{3, 8}));
    EXPECT_NEAR(fill->screenRect().xMax(), 290 + 400, 0.01f);
}

TEST_F(EventSystemTest, WorldSpaceCanvasIsHitThroughTheCamera) {
    GameObject* camObj = world.CreateObject("cam");
    // The board is given no camera of its own, so pointer rays have to come from the one tagged as
    // main.
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 0, -10});
    camObj->AddComponent<Camera>();

    // A 2x2 world-unit board at the origin (200x200 canvas units at scale 0.01), facing the camera.
    Canvas* board = MakeCanvas("Board");
    board->renderMode = RenderMode::WorldSpace;
    board->rectTransform().setSizeDelta({200, 200});
    board->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    board->transform().setPosition({0, 0, 0});
    Button* button = MakeButton(board->transform(), "press", {0, 0}, {200, 200});
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    world.Step(kDt);
    tap({540, 960});
    // Near the corner of the screen the ray passes beside the board, so only the first tap clicks.
    tap({20, 20});
    EXPECT_EQ(clicks, 1);
    auto hits = EventSystem::current().RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 1u);
    // The camera stands at z = -10 and the board at 0, so the hit is 10 units away.
    EXPECT_NEAR(hits[0].distance, 10, 1e-3f);
    EXPECT_NEAR(hits[0].worldPosition.z, 0, 1e-4f);

    board->transform().setEulerAngles({0, 180, 0});  // turned away: not hit
    world.Step(kDt);
    EXPECT_TRUE(EventSystem::current().RaycastAll({540, 960}).empty());
}

TEST_F(EventSystemTest, ScrollingContentBuiltThisFrameUsesItsLaidOutSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeCentred(canvas->transform(), "view", {0, 0}, {600, 800});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    world.Step(kDt);
    RectTransform* content = MakeBox(view->transform(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* col = content->gameObject().AddComponent<VerticalLayoutGroup>();
    col->childForceExpandHeight = false;
    content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 12; ++i) MakeCentred(content->transform(), "row", {0, 0}, {600, 100});
    scroll->content.reset(content);
    scroll->setVerticalNormalizedPosition(0);  // no frame has laid the rows out yet
    // Twelve rows of 100 make 1200, less the 800 viewport: 400. The call has to bring the layout
    // up to date first, as the content's size is still unset.
    EXPECT_NEAR(content->anchoredPosition().y, 1200 - 800, 1e-3f);
}

namespace {
// A system whose hook brings up the first canvas, and with it the canvas and event systems.
struct LateSpawner : WorldSystem {
    explicit LateSpawner(World& w) : WorldSystem(w) {}
    // The hook runs every frame, and without this flag each of them would bring up another canvas.
    bool spawned = false;
    void OnPostUpdate() override {
        if (spawned) return;
        spawned = true;
        // This adds systems to the world while it is going through the hooks of those it has, so
        // that walk must cope with a list that grows.
        MakeButton(MakeCanvas("Late")->transform(), "late", {0, 0}, {100, 100});
    }
};
}  // namespace

TEST_F(EventSystemTest, ACanvasMayAppearFromASystemHook) {
    world.system<LateSpawner>();
    world.Step(kDt);
    // The second frame is the first one that the new canvas and event systems see from its
    // beginning.
    world.Step(kDt);
    EXPECT_NE(world.findSystem<EventSystem>(), nullptr);
    EXPECT_EQ(topAt({540, 960}), "late");
}
