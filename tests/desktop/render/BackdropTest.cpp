// When the world renderer may clear the view to a sheet's colour instead of drawing it: only when the
// level sheet covers every pixel of the view, within the clip range, seen from above. A wrong yes shows
// the sheet's colour where the sky or the sheet's edge belongs.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/render/OffscreenGl.h"
#include "platform/graphics/Shape.h"
#include "platform/math/Quat.h"
#include "platform/render/Backdrop.h"
#include "platform/render/WorldRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

using namespace engine;
using engine::render::LightFacing;
using engine::render::Mat4;
using engine::render::SheetFillsView;
using engine::render::ViewPose;

namespace {

// The follow camera's pose over floor 0's spawn (18 m behind and above the player, pitched 50 degrees).
ViewPose followCamera() {
    ViewPose v;
    v.position = {0, 13.8f, -11.6f};
    v.rotation = Quat::Euler(50, 0, 0);
    v.fieldOfView = 40;
    return v;
}

constexpr float kPortrait = 720.f / 1280.f;

struct Case {
    const char* name;
    Vec3 centre;
    Quat rotation;
    Vec3 size;
    ViewPose view;
    float aspect;
    bool fills;
};

TEST(BackdropTest, ASheetFillsTheViewOnlyWhenItCoversEveryCorner) {
    ViewPose pitchedUp = followCamera();
    pitchedUp.rotation = Quat::Euler(15, 0, 0);  // the view's top edge looks over the horizon
    ViewPose nearFar = followCamera();
    nearFar.farClip = 20;  // the sheet 4 m down lies past the far plane at the view's top
    ViewPose below = followCamera();
    below.position.y = -6;
    ViewPose flatTop = followCamera();
    flatTop.orthographic = true;
    flatTop.orthographicSize = 8;
    flatTop.rotation = Quat::Euler(90, 0, 0);
    const Quat level = Quat::identity(), turned = Quat::Euler(0, 30, 0), tilted = Quat::Euler(5, 0, 0);
    const Case cases[] = {
        {"the storey below floor 0", {-1.25f, -4, -7.25f}, level, {198.5f, 1, 205.5f}, followCamera(), kPortrait, true},
        {"turned about the vertical, still wide enough", {0, -4, 0}, turned, {200, 1, 200}, followCamera(), kPortrait, true},
        {"a landscape view reaches past a narrow sheet", {0, -4, 0}, level, {24, 1, 200}, followCamera(), 16.f / 9.f, false},
        {"the sheet ends short of the view's top", {0, -4, 0}, level, {200, 1, 30}, followCamera(), kPortrait, false},
        {"the view looks over the horizon", {0, -4, 0}, level, {400, 1, 400}, pitchedUp, kPortrait, false},
        {"part of it lies past the far plane", {0, -4, 0}, level, {200, 1, 200}, nearFar, kPortrait, false},
        {"seen from below", {0, -4, 0}, level, {200, 1, 200}, below, kPortrait, false},
        {"tilted, so its light and depth vary", {0, -4, 0}, tilted, {200, 1, 200}, followCamera(), kPortrait, false},
        {"straight down, orthographic, covered", {0, -4, 0}, level, {40, 1, 40}, flatTop, kPortrait, true},
        {"straight down, orthographic, too narrow", {0, -4, 0}, level, {8, 1, 40}, flatTop, kPortrait, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SheetFillsView(Mat4::TRS(c.centre, c.rotation, c.size), c.view, c.aspect), c.fills);
    }
}

TEST(BackdropTest, UpsideDownSheetIsNotABackdrop) {
    EXPECT_FALSE(SheetFillsView(Mat4::TRS({0, -4, 0}, Quat::Euler(180, 0, 0), {200, 1, 200}), followCamera(), kPortrait));
}

// The world drawn by the renderer into a small offscreen window through the follow camera's pose.
class DrawnBackdrop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.error().empty()) << gl.error(); }

    Shape* Sheet(ShapeKind kind, Vec3 at, Quat rotation, Vec3 size, Color color) {
        GameObject* go = world.CreateObject("Sheet");
        go->transform().setPosition(at);
        go->transform().setRotation(rotation);
        Shape* s = go->AddComponent<Shape>();
        s->kind = kind;
        s->size = size;
        s->color = color;
        return s;
    }
    // The middle pixel of the drawn view.
    std::array<uint8_t, 4> Draw() {
        world.Step(1.f / 60);
        renderer.Draw(world, followCamera(), {0, 0, kW, kH});
        glFinish();
        return gl.Pixel(kW / 2, kH / 2);
    }
    // The byte a colour channel shows once drawn.
    static int Byte(float v) { return static_cast<int>(std::lround(v * 255.f)); }

    static constexpr int kW = 72, kH = 128;
    testsupport::OffscreenGl gl{kW, kH};
    World world;
    render::WorldRenderer renderer;
};

// The light that a backdrop is cleared with is the one the shader gives a drawn sheet: a white sheet,
// drawn (too small to be a backdrop), taken as the backdrop, or turned over, shows LightFacing's value.
TEST_F(DrawnBackdrop, LightMatchesTheShadersLight) {
    struct Case {
        const char* name;
        Quat rotation;
        Vec3 size;
        Vec3 normal;
        bool backdrop;
    };
    const Case cases[] = {
        {"a drawn sheet facing up", Quat::identity(), {6, 1, 6}, Vec3::up(), false},
        {"a backdrop", Quat::identity(), {400, 1, 400}, Vec3::up(), true},
        {"a drawn sheet turned over, lit from behind", Quat::Euler(180, 0, 0), {6, 1, 6}, Vec3::down(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* sheet = Sheet(ShapeKind::Plane, {0, 0, 0}, c.rotation, c.size, Color::white());
        const auto px = Draw();
        EXPECT_EQ(renderer.drawnShapes(), c.backdrop ? 0 : 1) << "drawn, or cleared to as the backdrop";
        EXPECT_NEAR(px[0], Byte(LightFacing(c.normal)), 1);
        world.DestroyImmediate(&sheet->gameObject());
    }
}

// Only an opaque sheet is a backdrop: a translucent one lets the sky through, which a clear to its colour
// would hide.
TEST_F(DrawnBackdrop, ATranslucentSheetIsBlendedOverTheSky) {
    Sheet(ShapeKind::Plane, {0, 0, 0}, Quat::identity(), {400, 1, 400}, {1, 0, 0, 0.5f});
    const auto px = Draw();
    const float light = LightFacing(Vec3::up());
    const Color sky = render::WorldRenderer::kSkyColor;
    EXPECT_NEAR(px[0], Byte(0.5f * light + 0.5f * sky.r), 2);
    EXPECT_NEAR(px[1], Byte(0.5f * sky.g), 2);
}

// Only a sheet with nothing below it is a backdrop: a box under the floor is hidden by the floor drawn
// over it, and would show through a clear to the floor's colour.
TEST_F(DrawnBackdrop, WhatLiesBelowTheSheetStaysHiddenByIt) {
    Sheet(ShapeKind::Plane, {0, 0, 0}, Quat::identity(), {400, 1, 400}, Color::white());
    // Under the view's middle: the follow camera looks 50 degrees down at the floor 11.6 m ahead.
    Shape* box = Sheet(ShapeKind::Box, {0, -3, 0}, Quat::identity(), {8, 2, 8}, {1, 0, 0, 1});
    (void)box;
    const auto px = Draw();
    EXPECT_EQ(renderer.drawnShapes(), 2);
    const int floor = Byte(LightFacing(Vec3::up()));
    EXPECT_NEAR(px[0], floor, 1);
    EXPECT_NEAR(px[1], floor, 1) << "the box under the floor shows through";
}

}  // namespace
