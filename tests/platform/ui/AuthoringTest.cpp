/*
 * Checks user interface that is described by data: components found by name, a popup loaded from a
 * template, and calls written as "Component.Method" with a text argument. ClickCounter is
 * registered for such calls before any test runs and records what reaches it. The fixture points
 * Resources at the test assets and empties the shared sprite library around each test. The popup
 * test goes the whole way, from loading sprites and template through layout and drawing to taps;
 * the last two tests call UiActions directly and read the captured log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <string>

#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiTestKit.h"

using namespace engine;
using namespace uikit;

namespace {

// Receives the calls made by name. It adds up the numbers and keeps every flag, so a test can see
// both that a call arrived and which argument it carried.
struct ClickCounter : Component {
    int count = 0;
    std::vector<bool> flags;
    void Count(int n) { count += n; }
    void SetFlag(bool on) { flags.push_back(on); }
};

// The constant exists only so that the registration runs during static initialisation. By the time
// a test loads a template or invokes a call, the name "ClickCounter" and its two methods are
// known.
const bool counterRegistered = [] {
    RegisterComponent<ClickCounter, Component>("ClickCounter");
    UiActions::Register<ClickCounter, int>("ClickCounter", "Count", &ClickCounter::Count);
    UiActions::Register<ClickCounter, bool>("ClickCounter", "SetFlag", &ClickCounter::SetFlag);
    return true;
}();

class AuthoringTest : public ::testing::Test {
protected:
    // The screen, the assets folder and the sprite library are shared by the whole process, so
    // they are set here and put back in TearDown, whatever the test before did to them.
    void SetUp() override {
        Screen::RestoreDefaults();
        Resources::SetAssetsDir(std::string(GORVENNA_TEST_FIXTURES) + "/assets");
        SpriteLibrary::Clear();
    }
    void TearDown() override {
        // What was loaded from the fixtures is dropped before the folder changes back, so that it
        // doesn't carry over to a test using the real assets.
        Resources::UnloadAll();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        SpriteLibrary::Clear();
        Screen::RestoreDefaults();
    }
    // Press and release each get a frame of their own. The point is in screen pixels, so the
    // centre of a screenRect can be passed as it is.
    void tap(Vec2 p) {
        InputFeed::PointerDown(p);
        world.Step(1.f / 60.f);
        InputFeed::PointerUp(p);
        world.Step(1.f / 60.f);
    }
    World world;
};

}  // namespace

TEST_F(AuthoringTest, EveryComponentIsRegisteredByName) {
    for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "GraphicRaycaster", "CanvasGroup", "Image", "Text",
                             "Button", "Toggle", "Slider", "ScrollRect", "RectMask2D", "HorizontalLayoutGroup",
                             "VerticalLayoutGroup", "LayoutElement", "ContentSizeFitter", "EventTrigger", "DynamicJoystick",
                             "Camera", "VirtualCamera", "FramingTransposer", "CameraBrain"}) {
        // A template names its components by text, so each one needs an entry under exactly this
        // name, with a factory to create it.
        const TypeInfo* t = TypeRegistry::Find(std::string(name));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->kind, TypeKind::Component) << name;
        EXPECT_TRUE(t->newComponent) << name;
    }
    const TypeInfo* atlas = TypeRegistry::Find(std::string("SpriteAtlas"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->kind, TypeKind::Asset);
}

TEST_F(AuthoringTest, APopupTemplateLoadsLaysOutAndAnswersClicks) {
    Screen::SetResolution(1080, 2340, false);
    // The ring's sprite is looked up by name in the library, so the folder has to be loaded before
    // spriteDef is asked for below.
    SpriteLibrary::LoadFolder("UiTest");
    GameObject* tpl = Resources::LoadTemplate("UiTest/Popup");
    ASSERT_NE(tpl, nullptr);
    GameObject* popup = world.Instantiate(*tpl);
    // The frame lays the popup out; the scale factor and the screen rectangles below are read
    // after it.
    world.Step(1.f / 60.f);

    // Matched on height: 2340 / 1920 = 1.21875 pixels per unit, a canvas 886.15 units wide.
    auto* canvas = popup->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), 1.21875f, 1e-5f);
    EXPECT_EQ(canvas->sortingOrder, 3);
    Transform* panel = popup->transform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    // The panel sits 50 units inside the canvas, which is 50 * 1.21875 = 60.94 pixels at this
    // scale.
    Rect pr = panel->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(pr.xMin(), 50 * 1.21875f, 0.01f);
    EXPECT_NEAR(pr.yMax(), 2340 - 50 * 1.21875f, 0.01f);

    auto* title = popup->transform().Find("Panel/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text, "免费");
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->effectiveFontSize(), 60);

    auto* ring = popup->transform().Find("Panel/Ring")->GetComponent<Image>();
    EXPECT_EQ(ring->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(ring->fillAmount, 0.25f);
    EXPECT_EQ(ring->fillOrigin, 2);
    EXPECT_FALSE(ring->fillClockwise);
    ASSERT_NE(ring->spriteDef(), nullptr);
    EXPECT_EQ(ring->spriteDef()->glyph, "¥");
    EXPECT_EQ(ring->spriteDef()->color, Color(1, 1, 0, 1));  // the html name, not the engine constant

    auto list = world.system<CanvasSystem>().BuildDrawList();
    ASSERT_FALSE(list.empty());
    // A parent is drawn before its children, so the panel's own image comes first.
    EXPECT_EQ(list.front().graphic, panel->GetComponent<Image>());
    // Hex 80 is 128 of 255, and the group's 0.5 halves it to about 0.251.
    EXPECT_NEAR(list.front().color.a, 128.f / 255.f * 0.5f, 1e-4f);  // "#FF000080" under a half group

    auto* sound = popup->transform().Find("Panel/Sound")->GetComponent<Toggle>();
    EXPECT_FALSE(sound->isOn());
    Rect sr = sound->GetComponent<RectTransform>()->screenRect();
    tap(sr.center());
    auto* counter = popup->GetComponent<ClickCounter>();
    EXPECT_EQ(counter->flags, (std::vector<bool>{true}));  // the toggle's new state is the argument

    Rect close = popup->transform().Find("Panel/Close")->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(close.xMax(), pr.xMax() - 20 * 1.21875f, 0.01f);
    // One tap has to cause both effects: the counter goes to 2 and the panel is switched off.
    tap(close.center());
    EXPECT_EQ(counter->count, 2);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(AuthoringTest, ABadCallIsReportedAndSkipped) {
    GameObject* g = world.CreateObject("target");
    PersistentCall unknown{Ref<GameObject>(g), "ClickCounter.Nope", ""};
    // The method exists but the object has no ClickCounter yet. The same call succeeds further
    // down, once the component is added, so the target is looked up at each Invoke and not when
    // the call is built.
    PersistentCall missing{Ref<GameObject>(g), "ClickCounter.Count", "1"};
    PersistentCall badArg{Ref<GameObject>(g), "ClickCounter.Count", "many"};
    LogCapture capture;
    EXPECT_FALSE(UiActions::Invoke(unknown));
    EXPECT_FALSE(UiActions::Invoke(missing));  // no such component on the object
    auto* c = g->AddComponent<ClickCounter>();
    EXPECT_FALSE(UiActions::Invoke(badArg));
    EXPECT_TRUE(UiActions::Invoke(missing));
    // Only the last call counted: the argument "many" is no number, and that failed call left the
    // count at 0.
    EXPECT_EQ(c->count, 1);
    EXPECT_TRUE(capture.containsSubstring("is not a registered method"));
    EXPECT_TRUE(capture.containsSubstring("has no ClickCounter"));
    EXPECT_TRUE(capture.containsSubstring("UI call 'ClickCounter.Count' (argument 'many') failed: "));
}

// What threw inside a call is reported in its own words, not as a bad argument.
TEST_F(AuthoringTest, AFailingCallIsReportedWithItsOwnError) {
    // This form of Register hands the function the component and the raw argument text, with no
    // conversion before it. An exception thrown here can therefore come only from the call itself.
    UiActions::Register("ClickCounter", "Explode", [](Component&, const std::string&) {
        throw std::overflow_error("the sum is past the top");
    });
    GameObject* g = world.CreateObject("target");
    g->AddComponent<ClickCounter>();
    LogCapture capture;
    // Invoke has to catch the exception, log its text and return false; an error in one call must
    // not escape into the caller.
    EXPECT_FALSE(UiActions::Invoke(PersistentCall{Ref<GameObject>(g), "ClickCounter.Explode", "false"}));
    EXPECT_TRUE(capture.containsSubstring("UI call 'ClickCounter.Explode' (argument 'false') failed: the sum is past the top"));
}
