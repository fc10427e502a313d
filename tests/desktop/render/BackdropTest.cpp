// When the world renderer may clear the view to a sheet's colour instead of drawing it: only when the
// level sheet covers every pixel of the view, within the clip range, seen from above. A wrong yes shows
// the sheet's colour where the sky or the sheet's edge belongs.
#include <gtest/gtest.h>

#include "platform/math/Quat.h"
#include "platform/render/Backdrop.h"
#include "platform/render/WorldRenderer.h"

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

TEST(BackdropTest, LightMatchesTheShadersRange) {
    EXPECT_NEAR(LightFacing(Vec3::up()), 0.45f + 0.55f * 0.8064f, 1e-5f);
    EXPECT_FLOAT_EQ(LightFacing(Vec3::down()), 0.45f);  // facing away from the light: ambient only
}

}  // namespace
