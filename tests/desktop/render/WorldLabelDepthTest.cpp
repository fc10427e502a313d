// World-space labels and marks in the window's frame: hidden where something solid stands in front of
// them, shown where nothing does (a mark lying just over a pad on the floor too), and the HUD over all
// of it, at the default and at the low graphics setting (whose world depth is half the resolution).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktop/render/OffscreenGl.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Shape.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/WindowFrame.h"
#include "platform/render/WorldRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// The same size goes to the engine's screen, the viewport and the framebuffer, so a projected
// world point can be used directly as a pixel position.
constexpr int kWidth = 180, kHeight = 320;
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1};

bool Near(const std::array<uint8_t, 4>& px, const Color& c) {
    auto close = [](uint8_t v, float want) { return std::abs(static_cast<int>(v) - static_cast<int>(want * 255.f + 0.5f)) <= 12; };
    return close(px[0], c.r) && close(px[1], c.g) && close(px[2], c.b);
}

std::string Describe(const std::array<uint8_t, 4>& px) {
    return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
}

struct Setting {
    const char* name;
    int qualityLevel;
};
// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes.
void PrintTo(const Setting& s, std::ostream* os) { *os << s.name; }

// Builds one small scene for both tests. The camera at z = -10 looks along +z, the crate stands at
// z = -4 and two upright labels stand at z = 0, one of them behind the crate.
class WorldLabelDepthTest : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so nothing is drawn without a
        // context.
        ASSERT_TRUE(gl.error().empty()) << gl.error();
        screenBefore = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        Screen::SetResolution(kWidth, kHeight, false);
        QualitySettings::SetQualityLevel(GetParam().qualityLevel);
        GameObject* camObject = world.CreateObject("Camera");
        camObject->setTag("MainCamera");
        camObject->transform().setPosition({0, 4, -10});
        camObject->transform().setRotation(Quat::Euler(15, 0, 0));
        camera = camObject->AddComponent<Camera>();
        camera->fieldOfView = 40;
        Solid("Floor", ShapeKind::Plane, {0, 0, 5}, {30, 1, 30}, {0.5f, 0.5f, 0.5f, 1});
        Solid("Pad", ShapeKind::Plane, {0, 0.01f, 2}, {3, 1, 3}, {0.3f, 0.3f, 0.6f, 1});
        // The line from the camera to the centre of the label behind enters the crate through its
        // top, near (-0.9, 2.2, -4). Moving the camera, the crate or the label can open that view
        // and break the hidden case.
        Solid("Crate", ShapeKind::Box, {-1.5f, 1, -4}, {1.6f, 2.4f, 0.5f}, {0.1f, 0.2f, 0.9f, 1});
        Label("Behind the crate", {-1.5f, 1, 0}, Quat::identity(), kRed);
        Label("In the open", {1.5f, 1, 0}, Quat::identity(), kRed);
        // Lying face up 5 cm over the pad.
        Label("Mark", {0, 0.06f, 2}, Quat::Euler(90, 0, 0), kGreen);
        // The HUD's button, over the open label's top right corner.
        GameObject* hud = world.CreateObject("Hud");
        hud->AddComponent<RectTransform>();
        hud->AddComponent<Canvas>();
        GameObject* button = world.CreateObject("Button");
        button->transform().SetParent(&hud->transform(), false);
        RectTransform& rt = RectTransform::Ensure(*button);
        rt.setSizeDelta({12, 12});
        // The projection uses the camera's pose and field of view, so both must be set by now.
        hudAt = Screen({1.8f, 1.3f, 0});
        // The anchored position counts from the middle of the canvas, so half the window is taken
        // off: pixel (90, 160) would become (0, 0).
        rt.setAnchoredPosition({hudAt.x - kWidth / 2.f, hudAt.y - kHeight / 2.f});
        button->AddComponent<Image>()->color = kYellow;
    }
    void TearDown() override {
        // Quality level and resolution are reached through static calls and outlast the fixture,
        // so they are set again here to keep the small window and the low level from reaching
        // later tests.
        QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::names().size()) - 1);
        Screen::SetResolution(static_cast<int>(screenBefore.x), static_cast<int>(screenBefore.y), false);
    }

    void Solid(const char* name, ShapeKind kind, Vec3 at, Vec3 size, Color color) {
        GameObject* go = world.CreateObject(name);
        go->transform().setPosition(at);
        Shape* s = go->AddComponent<Shape>();
        s->kind = kind;
        s->size = size;
        s->color = color;
    }
    // A 1 m square label, its canvas 100 units wide.
    void Label(const char* name, Vec3 at, Quat rotation, Color color) {
        GameObject* root = world.CreateObject(name);
        root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;  // first: a screen canvas places itself
        RectTransform::Ensure(*root).setSizeDelta({100, 100});
        root->transform().setPosition(at);
        root->transform().setRotation(rotation);
        // The canvas is laid out in 100 units and scaled by 0.01, which gives 1 m in the world.
        root->transform().setLocalScale({0.01f, 0.01f, 0.01f});
        GameObject* face = world.CreateObject("Face");
        face->transform().SetParent(&root->transform(), false);
        RectTransform::Ensure(*face).setSizeDelta({100, 100});
        face->AddComponent<Image>()->color = color;
    }
    // Projects a world point to window pixels. Inside the fixture a plain call to this name finds
    // this method, while Screen::width() still finds the engine's class, because a name before ::
    // is looked up only among types and namespaces.
    Vec2 Screen(Vec3 p) const {
        const Vec3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // The cast picks the pixel that contains the point. No vertical flip is made, as y counts up
    // from the bottom on both sides.
    std::array<uint8_t, 4> PixelAt(Vec2 s) const { return gl.Pixel(static_cast<int>(s.x), static_cast<int>(s.y)); }

    // Steps the world once, then draws it through the window's own frame path. The view is copied
    // from the same camera that Screen() projects with, so the probed pixels match the picture.
    void DrawFrame() {
        world.Step(1.f / 60);
        render::ViewPose view;
        view.position = camera->transform().position();
        view.rotation = camera->transform().rotation();
        view.fieldOfView = camera->fieldOfView;
        view.nearClip = camera->nearClipPlane;
        view.farClip = camera->farClipPlane;
        render::WindowFrame::Options o;
        o.windowWidth = kWidth;
        o.windowHeight = kHeight;
        o.viewport = {0, 0, kWidth, kHeight};
        o.framebuffer = gl.framebuffer();
        o.offscreen = true;
        frame.Draw(world, view, o);
        glFinish();
    }

    // Members are built in this order and destroyed in reverse, so the context is there before the
    // renderers and is still there while they are torn down. The overlay must also come before the
    // canvas renderer, which takes its font, and the frame comes last because it is given all
    // three.
    testsupport::OffscreenGl gl{kWidth, kHeight};
    World world;
    Camera* camera = nullptr;
    Vec2 hudAt, screenBefore;
    render::WorldRenderer worldRenderer;
    render::ImGuiLayer overlay{nullptr, nullptr, {}};
    render::CanvasRenderer canvasRenderer{overlay.font()};
    render::WindowFrame frame{worldRenderer, canvasRenderer, overlay};
};

TEST_P(WorldLabelDepthTest, ALabelIsHiddenOnlyWhereSomethingSolidStandsInFrontOfIt) {
    DrawFrame();
    struct Case {
        const char* what;
        Vec3 at;
        Color shows;
        bool label;  // the label's own colour (else something in front of it)
    };
    // The open label is probed at its lower left, away from the button near its upper right. A
    // false in the last field means that the pixel must not have the label's colour.
    const Case cases[] = {
        {"the label behind the crate", {-1.5f, 1, 0}, kRed, false},
        {"the label in the open", {1.2f, 0.8f, 0}, kRed, true},
        {"the mark over the pad", {0, 0.06f, 2}, kGreen, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto px = PixelAt(Screen(c.at));
        EXPECT_EQ(Near(px, c.shows), c.label) << Describe(px);
    }
    const auto hud = PixelAt(hudAt);
    EXPECT_TRUE(Near(hud, kYellow)) << "the HUD over the label: " << Describe(hud);
}

// Seen from behind the crate's far side the same label is in front of the crate: the test is against
// the world's depth, not a fixed order of labels and solids.
TEST_P(WorldLabelDepthTest, ALabelInFrontOfASolidShowsOverIt) {
    // The crate now spans z from 2.75 to 3.25, and the line from the camera through the label's
    // centre meets it farther on. The label must therefore win against a solid directly behind it.
    world.Find("Crate")->transform().setPosition({-1.5f, 1, 3});
    DrawFrame();
    const auto px = PixelAt(Screen({-1.5f, 1, 0}));
    EXPECT_TRUE(Near(px, kRed)) << Describe(px);
}

// The numbers are quality level indices, and the names become the suffixes of the test names.
INSTANTIATE_TEST_SUITE_P(Settings, WorldLabelDepthTest, ::testing::Values(Setting{"Default", 2}, Setting{"Low", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
