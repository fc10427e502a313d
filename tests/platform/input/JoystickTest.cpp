/*
 * Drives a DynamicJoystick with simulated pointer, keyboard and scripted input and checks the
 * direction it reports. The fixture builds a canvas by hand: a stick area over the whole screen,
 * its background and handle, and a button drawn on top. Each test feeds events to InputFeed and
 * then calls step(), which runs one frame, before reading the stick, so a check placed before the
 * step would see the previous state. The screen size is set through static calls and so has to be
 * put back after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/DynamicJoystick.h"
#include "platform/input/Input.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Records the direction as seen from inside Update in every frame, so a test can check both that
// other components get the new value in the same frame and that no frame in between had a stray
// one.
struct DirectionProbe : Component {
    DynamicJoystick* stick = nullptr;
    std::vector<Vec2> seen;
    void Update() override { seen.push_back(stick->Direction()); }
};

// Creates a child with its rectangle set up. With equal anchors the size is the rectangle's own
// size; with anchors {0, 0} and {1, 1} it is added to the parent's, so a zero size fills the
// parent.
RectTransform* Box(Transform& parent, const char* name, Vec2 amin, Vec2 amax, Vec2 at, Vec2 size) {
    GameObject* g = GameObject::Create(name, &parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->setAnchorMin(amin);
    rt->setAnchorMax(amax);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return rt;
}

// A 720x1280 screen: the 1080x1920 canvas is drawn at 2/3, so the 200-unit background has a
// radius of 100 units, 66.67 pixels.
class JoystickTest : public ::testing::Test {
protected:
    // The world is a fixture member, so it already exists when the first object is created here.
    void SetUp() override {
        Screen::SetResolution(720, 1280, false);
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        c->AddComponent<CanvasScaler>();
        c->AddComponent<GraphicRaycaster>();
        c->AddComponent<Canvas>();
        // The area covers the whole canvas, so a press anywhere that the button does not cover
        // lands on the stick.
        RectTransform* area = Box(c->transform(), "Joystick", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        background = Box(area->transform(), "Background", {0, 0}, {0, 0}, {0, 0}, {200, 200});
        background->gameObject().AddComponent<Image>();
        handle = Box(background->transform(), "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        handle->gameObject().AddComponent<Image>();
        stick = area->gameObject().AddComponent<DynamicJoystick>();
        // The references can be set only once the component exists, so Awake has to be called by
        // hand after them.
        stick->background.reset(background);
        stick->handle.reset(handle);
        stick->Awake();  // hides the background it was just given
        // A button drawn above the stick's area, screen x 560..640, y 1100..1180.
        RectTransform* b = Box(c->transform(), "Pause", {1, 1}, {1, 1}, {-120, -220}, {120, 120});
        b->gameObject().AddComponent<Image>();
        button = b->gameObject().AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        probe = GameObject::Create("probe")->AddComponent<DirectionProbe>();
        probe->stick = stick;
        // One frame passes without any input before the test body starts.
        step();
    }
    // The resolution outlives the fixture; without this the next test in the process would start
    // with 720x1280.
    void TearDown() override { Screen::RestoreDefaults(); }
    void step() { world.Step(1.f / 60.f); }
    // Measured in screen pixels, so it can be compared directly with pointer positions, unlike
    // anchoredPosition, which is in canvas units.
    Vec2 backgroundCentre() { return background->screenRect().center(); }

    World world;
    // These pointers only observe objects created in SetUp; the fixture never deletes them.
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    DynamicJoystick* stick = nullptr;
    Button* button = nullptr;
    DirectionProbe* probe = nullptr;
    int clicks = 0;
};

// Compares each component on its own; the text names the stage that failed, since one test calls
// this many times.
void ExpectVec(Vec2 v, Vec2 want, const char* what) {
    EXPECT_NEAR(v.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(v.y, want.y, 1e-3f) << what;
}

}  // namespace

// Follows one finger through press, short drag, overlong drag and release. The steps build on each
// other, because the background's place after one step is the starting point of the next.
TEST_F(JoystickTest, ADragGivesTheDirectionAndAReleaseReturnsToZero) {
    EXPECT_FALSE(background->gameObject().activeSelf());
    InputFeed::PointerDown({300, 500});
    step();
    EXPECT_TRUE(stick->isPressed());
    EXPECT_TRUE(background->gameObject().activeSelf());
    ExpectVec(backgroundCentre(), {300, 500}, "placed at the press");
    ExpectVec(stick->Direction(), {0, 0}, "no drag yet");

    InputFeed::PointerMove({300 + 100.f / 3, 500});  // half the radius to the right
    step();
    ExpectVec(stick->Direction(), {0.5f, 0}, "half right");
    ExpectVec(probe->seen.back(), {0.5f, 0}, "Update of the same frame sees it");
    // The handle moves in canvas units: half of the 100-unit radius is 50, although the finger
    // moved only 33.3 pixels.
    ExpectVec(handle->anchoredPosition(), {50, 0}, "handle follows");

    InputFeed::PointerMove({300, 500 - 200});  // three radii down: full length, background pulled along
    step();
    ExpectVec(stick->Direction(), {0, -1}, "full down");
    // The finger is at y = 300 and the radius is 66.67 pixels, so the background's centre has come
    // down from 500 to 366.67.
    ExpectVec(backgroundCentre(), {300, 500 - 200 + 200.f / 3}, "background one radius behind the finger");

    InputFeed::PointerUp({300, 300});
    step();
    ExpectVec(stick->Direction(), {0, 0}, "released");
    EXPECT_FALSE(stick->isPressed());
    EXPECT_FALSE(background->gameObject().activeSelf());
    ExpectVec(handle->anchoredPosition(), {0, 0}, "handle back");
}

// Each case is a complete press, drag and release, so it starts from rest and leaves nothing
// behind for the next one.
TEST_F(JoystickTest, DeadZoneAndAxisOptions) {
    struct Case {
        float deadZone;
        DynamicJoystick::AxisOptions axes;
        Vec2 drag;  // pixels from the press
        Vec2 want;
    };
    using A = DynamicJoystick::AxisOptions;
    const float r = 200.f / 3;  // radius in pixels
    // Drags are fractions of the radius, so the expected direction shows the same fractions. With
    // a dead zone of 0.2, a length of 0.1 gives zero, while {0.3, 0.4}, of length 0.5, comes
    // through unchanged: the zone cuts off short drags but does not rescale longer ones.
    const Case cases[] = {
        {0.2f, A::Both, {0.1f * r, 0}, {0, 0}},
        {0.2f, A::Both, {0.3f * r, 0.4f * r}, {0.3f, 0.4f}},
        {0, A::Horizontal, {0.3f * r, 0.4f * r}, {0.3f, 0}},
        {0, A::Vertical, {0.3f * r, 0.4f * r}, {0, 0.4f}},
    };
    for (const Case& c : cases) {
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        InputFeed::PointerDown({300, 500});
        step();
        InputFeed::PointerMove(Vec2{300, 500} + c.drag);
        step();
        ExpectVec(stick->Direction(), c.want, "case");
        // Released where the drag ended, so the release itself adds no movement.
        InputFeed::PointerUp(Vec2{300, 500} + c.drag);
        step();
    }
}

// A press that starts on the button stays with the button until it is released, even while the
// pointer is over the stick's area.
TEST_F(JoystickTest, APressOnAButtonDoesNotMoveTheStick) {
    InputFeed::PointerDown({600, 1140});
    step();
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
    EXPECT_FALSE(stick->isPressed());
    // The pointer leaves the button and comes back before the release, which must still count as
    // exactly one click.
    InputFeed::PointerMove({500, 1000});
    step();
    InputFeed::PointerMove({600, 1140});
    step();
    InputFeed::PointerUp({600, 1140});
    step();
    EXPECT_EQ(clicks, 1);
    // Goes through every recorded frame, since a brief movement while the pointer was off the
    // button would be gone by the end.
    for (Vec2 d : probe->seen) ExpectVec(d, {0, 0}, "never moved");
    EXPECT_FALSE(background->gameObject().activeSelf());
}

TEST_F(JoystickTest, KeyboardSteersWhileNoPressIsOnTheStick) {
    InputFeed::KeyDown(KeyCode::D);
    step();
    ExpectVec(stick->Direction(), {1, 0}, "D");
    // D is still held, as no key is ever released in this test; the diagonal is therefore scaled
    // to length 1, 0.7071 on each axis.
    InputFeed::KeyDown(KeyCode::W);
    step();
    ExpectVec(stick->Direction(), {0.70711f, 0.70711f}, "W and D");
    InputFeed::PointerDown({300, 500});
    step();
    // D and W are still down, but a press without a drag gives zero and overrides them.
    ExpectVec(stick->Direction(), {0, 0}, "the press wins");
    InputFeed::PointerUp({300, 500});
    // Switched off in the same frame as the release; with the keys still held, only this flag
    // keeps the direction at zero.
    stick->useKeyboard = false;
    step();
    ExpectVec(stick->Direction(), {0, 0}, "keyboard off");
}

// Checks the order of the three sources: a real press comes before the scripted direction, and
// that comes before the keys. A stays held throughout, so it shows whenever nothing above it is
// active.
TEST_F(JoystickTest, AScriptedDirectionSteersUntilReleased) {
    InputFeed::KeyDown(KeyCode::A);
    // {3, 4} has length 5, so it is scaled down to {0.6, 0.8}.
    InputFeed::Joystick({3, 4});
    step();
    ExpectVec(stick->Direction(), {0.6f, 0.8f}, "scripted, clamped to length 1, before the keys");
    InputFeed::PointerDown({300, 500});
    step();
    ExpectVec(stick->Direction(), {0, 0}, "a real press wins");
    InputFeed::PointerUp({300, 500});
    // A zero vector ends the scripted steering; it is fed together with the pointer release, so
    // the next frame has only the key left.
    InputFeed::Joystick({0, 0});
    step();
    ExpectVec(stick->Direction(), {-1, 0}, "released: the keys again");
}
