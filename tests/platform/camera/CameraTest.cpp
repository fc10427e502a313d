/*
 * Checks camera projection, the choice of the main camera, and the rig in which a CameraBrain
 * moves a real Camera to where the live VirtualCamera wants it. The projection tests place cameras
 * directly and compare points, rays and screen positions. The rig tests build on the same fixture,
 * add a brain and a player to follow, and step the world at 60 frames a second, since the brain's
 * work shows only after a step. Expected pixels depend on the default screen size, which is
 * restored around each test.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

void ExpectVec(Vec3 v, Vec3 want, float tol, const std::string& what) {
    EXPECT_NEAR(v.x, want.x, tol) << what;
    EXPECT_NEAR(v.y, want.y, tol) << what;
    EXPECT_NEAR(v.z, want.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::RestoreDefaults(); }  // 1080x1920
    void TearDown() override { Screen::RestoreDefaults(); }
    // With main false the camera goes untagged, which keeps it out of the running for
    // Camera::main.
    Camera* makeCamera(const char* name, Vec3 at, Vec3 euler, bool main = true) {
        GameObject* g = world.CreateObject(name);
        if (main) g->setTag("MainCamera");
        g->transform().setPosition(at);
        g->transform().setEulerAngles(euler);
        return g->AddComponent<Camera>();
    }
    World world;
};

}  // namespace

TEST_F(CameraTest, WorldToScreenAndBack) {
    // fov 90 from (0,0,-10) looking +z: at depth 10 the view is 20 high and 20 * 1080/1920 wide.
    Camera* cam = makeCamera("cam", {0, 0, -10}, {0, 0, 0});
    // The angle is vertical: the half height at depth 10 is 10 * tan(45) = 10, and the width
    // follows from the screen's aspect, giving a half width of 5.625.
    cam->fieldOfView = 90;
    const float halfW = 10.f * 1080 / 1920;
    struct Case {
        Vec3 world, screen;
    };
    // Screen points are pixels with y growing upwards, and z carries the depth in world units. In
    // the last case the half width at depth 20 is 11.25, so x = 2.8125 is a quarter of the way
    // out, 135 of 540 pixels.
    const Case cases[] = {
        {{0, 0, 0}, {540, 960, 10}},
        {{0, 10, 0}, {540, 1920, 10}},
        {{-halfW, -10, 0}, {0, 0, 10}},
        {{halfW / 2, 0, 10}, {540 + 135, 960, 20}},  // twice as deep: half as far out
    };
    for (const Case& c : cases) {
        ExpectVec(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f, "to screen");
        // The way back needs the depth in z, because a pixel alone fixes a line and not a point.
        ExpectVec(cam->ScreenToWorldPoint(c.screen), c.world, 1e-4f, "back to world");
    }
    ExpectVec(cam->WorldToViewportPoint({0, 10, 0}), {0.5f, 1, 10}, 1e-5f, "viewport");
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -20}).z, 0);  // behind the camera: negative depth

    // A turned camera: 45 degrees down from above, looking at the origin.
    cam->fieldOfView = 60;
    cam->transform().setPosition({0, 10, -10});
    cam->transform().setEulerAngles({45, 0, 0});
    // The origin lies on the view axis, so it lands in the middle of the screen and its depth is
    // the full distance, the root of 10 * 10 + 10 * 10.
    ExpectVec(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, std::sqrt(200.f)}, 1e-2f, "turned");

    cam->orthographic = true;
    // This is half the view's height, at whatever depth: y = 5 is the top edge although the point
    // is 13 away, and the left edge is at x = -2.8125.
    cam->orthographicSize = 5;
    cam->transform().setPosition({0, 0, -10});
    cam->transform().setEulerAngles({0, 0, 0});
    ExpectVec(cam->WorldToScreenPoint({0, 5, 3}), {540, 1920, 13}, 1e-2f, "orthographic");
    ExpectVec(cam->ScreenToWorldPoint({0, 960, 10}), {-5.f * 1080 / 1920, 0, 0}, 1e-4f, "orthographic back");
}

TEST_F(CameraTest, ScreenPointRayHitsTheProjectedPoint) {
    Camera* cam = makeCamera("cam", {3, 12, -8}, {50, -20, 0});
    const Vec3 targets[] = {{0, 0, 0}, {4, 1, 2}, {-6, 0.5f, 9}};
    for (Vec3 t : targets) {
        Vec3 s = cam->WorldToScreenPoint(t);
        Ray ray = cam->ScreenPointToRay(s);
        // The ray starts on the near plane and not at the camera's position, even though s carries
        // the target's depth in z.
        EXPECT_NEAR(Vec3::Dot(ray.origin - cam->transform().position(), cam->transform().forward()), cam->nearClipPlane, 1e-4f);
        // The ray meets the target's height plane at the target.
        Plane ground(Vec3::up(), t);
        float d = 0;
        // Asserted, because d means nothing for the next check if the ray misses the plane.
        ASSERT_TRUE(ground.Raycast(ray, d));
        ExpectVec(ray.GetPoint(d), t, 2e-3f, "hit");
    }
    cam->orthographic = true;
    Ray straight = cam->ScreenPointToRay({100, 200, 0});
    ExpectVec(straight.direction, cam->transform().forward(), 1e-5f, "orthographic rays run along the view");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    Camera* overlay = makeCamera("overlay", {}, {}, false);
    overlay->depth = 5;
    Camera* first = makeCamera("first", {}, {});
    Camera* second = makeCamera("second", {}, {});
    EXPECT_EQ(Camera::main(), first);
    // A camera can drop out in two ways, by its own component being disabled or by its object
    // being inactive, and both are tried.
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->setEnabled(true);
    // The overlay was created first and enabled longest, yet it comes last, in keeping with its
    // greater depth. The second camera is missing because its object is inactive.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, overlay}));
}

namespace {

// The base SetUp must run first, as it restores the screen. The camera starts at the origin, away
// from where the virtual cameras will put it, so a brain that did nothing would fail the position
// checks.
class RigTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        cam = makeCamera("Main Camera", {0, 0, 0}, {0, 0, 0});
        brain = cam->gameObject().AddComponent<CameraBrain>();
        player = world.CreateObject("player");
        player->transform().setPosition({5, 0, 5});
    }
    VirtualCamera* makeVcam(const char* name, int priority, float distance) {
        GameObject* g = world.CreateObject(name);
        g->transform().setEulerAngles({45, 0, 0});
        auto* v = g->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->follow.reset(&player->transform());
        v->lens.fieldOfView = 40;
        auto* body = g->AddComponent<FramingTransposer>();
        body->cameraDistance = distance;
        // Without damping the camera reaches its place in one frame, so tests can compare exact
        // positions after a single step.
        body->xDamping = body->yDamping = body->zDamping = 0;
        return v;
    }
    // Steps back from the target along a view pitched 45 degrees down. For target (5, 0, 5) and
    // distance 20 that is about (5, 14.14, -9.14).
    Vec3 behind(Vec3 target, float distance) { return target - Quat::Euler(45, 0, 0) * Vec3::forward() * distance; }
    void run(int frames) { for (int i = 0; i < frames; ++i) world.Step(1.f / 60.f); }

    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
    GameObject* player = nullptr;
};

}  // namespace

TEST_F(RigTest, BrainPlacesTheCameraAtTheFramingDistance) {
    VirtualCamera* follow = makeVcam("follow", 10, 20);
    run(1);
    EXPECT_EQ(brain->activeVirtualCamera(), follow);
    ExpectVec(cam->transform().position(), behind({5, 0, 5}, 20), 1e-3f, "behind the player");
    EXPECT_NEAR(Vec3::Angle(cam->transform().forward(), Quat::Euler(45, 0, 0) * Vec3::forward()), 0, 1e-2f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    // The target sits at the centre of the view.
    ExpectVec(cam->WorldToViewportPoint({5, 0, 5}), {0.5f, 0.5f, 20}, 1e-3f, "centred");

    auto* body = follow->framingTransposer();
    body->cameraDistance = 16;  // a zoom is a write of the distance
    player->transform().setPosition({8, 0, -2});
    run(1);
    ExpectVec(cam->transform().position(), behind({8, 0, -2}, 16), 1e-3f, "zoomed and moved");
    // The brain reads the distance and must not write over it, or a zoom set by game code would be
    // lost.
    EXPECT_FLOAT_EQ(body->cameraDistance, 16);
}

TEST_F(RigTest, DampingGlidesTowardTheTarget) {
    VirtualCamera* follow = makeVcam("follow", 10, 20);
    follow->framingTransposer()->xDamping = 1;
    follow->framingTransposer()->zDamping = 1;
    run(1);
    // This has to be a resting place, since any glide still under way would be counted in the 10
    // units measured from it.
    Vec3 start = cam->transform().position();
    player->transform().setPosition({15, 0, 5});  // 10 to the right
    run(1);
    float moved = cam->transform().position().x - start.x;
    // If 1% of the gap is left after one second, a frame closes about 7.4% of it, so the first one
    // moves about 0.74 of the 10 units.
    EXPECT_GT(moved, 0.5f);
    EXPECT_LT(moved, 1.5f);
    run(60);  // about one damping time: within 1% of the way
    EXPECT_NEAR(cam->transform().position().x - start.x, 10, 0.11f);
}

TEST_F(RigTest, TheHighestPriorityLiveCameraWinsAndBlends) {
    VirtualCamera* low = makeVcam("low", 10, 20);
    run(1);
    VirtualCamera* high = makeVcam("high", 20, 8);
    brain->defaultBlend = {CameraBrain::BlendStyle::Cut, 0};
    run(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    ExpectVec(cam->transform().position(), behind({5, 0, 5}, 8), 1e-3f, "cut to the closer camera");

    brain->defaultBlend = {CameraBrain::BlendStyle::Linear, 0.5f};
    // With the higher camera gone the lower one is live at once, while the picture still blends
    // towards it.
    high->setEnabled(false);
    run(15);  // a quarter second: halfway back
    EXPECT_EQ(brain->activeVirtualCamera(), low);
    EXPECT_TRUE(brain->isBlending());
    // Both cameras look along the same line at the player, so half of the blend from 8 to 20 is
    // simply a distance of 14.
    ExpectVec(cam->transform().position(), behind({5, 0, 5}, 14), 1e-2f, "halfway");
    // Together that is 35 frames, about 0.58 s, which is past the 0.5 s blend.
    run(20);
    EXPECT_FALSE(brain->isBlending());
    ExpectVec(cam->transform().position(), behind({5, 0, 5}, 20), 1e-3f, "arrived");

    // Equal priorities: the most recently enabled one is live.
    high->priority = 10;
    high->setEnabled(true);
    run(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
}
