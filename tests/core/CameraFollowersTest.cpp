/*
 * Checks the components that place and turn things relative to a camera: a label that follows a
 * target's height, a billboard that turns towards the overlay camera, and the visibility test for
 * a point. The billboard finds its camera through a GameManager, so those tests build one first
 * and swap in an in-memory preferences store. Each test then moves a camera or target, steps the
 * world and reads the resulting transform.
 */
#include <gtest/gtest.h>

#include "core/camera/Billboard.h"
#include "core/camera/Follow.h"
#include "core/utils/Vec3Ext.h"
#include "platform/camera/Camera.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
// A game manager whose overlay camera stands at `at`.
GameObject* MakeOverlayCamera(World& world, Vec3 at) {
    GameObject* g = world.CreateObject("GameManager");
    // Kept inactive until the overlay camera is assigned, so the manager does not wake without it.
    g->SetActive(false);
    GameManager* gm = g->AddComponent<GameManager>();
    GameObject* cam = world.CreateObject("OverlayCamera");
    cam->AddComponent<Camera>();
    cam->transform().setPosition(at);
    gm->_overlayCamera.reset(cam);
    g->SetActive(true);
    return cam;
}
}  // namespace

TEST(FollowTest, MatchesOnlyTheTargetsHeight) {
    World world;
    GameObject* target = world.CreateObject("Target");
    auto* f = world.CreateObject("Label")->AddComponent<Follow>();
    f->followTransform.reset(&target->transform());
    f->followOffset = {2, 1, -3};
    target->transform().setPosition({50, 4, 70});
    world.Step(1.f / 60.f);
    // Height is the target's plus the offset, 4 + 1 = 5, while x and z are the offset's own
    // values. Moving the target sideways therefore leaves the label where it is.
    EXPECT_EQ(f->transform().position(), Vec3(2, 5, -3));
    target->transform().setPosition({-10, 4, 0});
    world.Step(1.f / 60.f);
    EXPECT_EQ(f->transform().position(), Vec3(2, 5, -3));
}

TEST(BillboardTest, TurnsEveryElevenFramesOrEveryFrameWhenForced) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    {
        // The world sits in its own block so that it is gone before the preferences store is taken
        // away below.
        World world;
        GameObject* cam = MakeOverlayCamera(world, {0, 10, -10});

        auto frames = [&](Billboard* b, int n) {
            std::vector<int> turned;
            for (int i = 1; i <= n; ++i) {
                // Undoing the rotation before the step makes any other rotation afterwards proof
                // that the label turned in this very frame. It works because the camera stands
                // above the label, so facing it is never the identity.
                b->transform().setRotation(Quat::identity());
                world.Step(1.f / 60.f);
                if (!(b->transform().rotation() == Quat::identity())) turned.push_back(i);
            }
            return turned;
        };
        auto* b = world.CreateObject("Label")->AddComponent<Billboard>();
        EXPECT_GE(b->_updateFrame, 0);
        EXPECT_LE(b->_updateFrame, 9);
        // A fixed starting count makes the frames predictable: from 9 the label turns in the
        // second frame, then eleven frames apart at 13 and 24.
        b->_updateFrame = 9;
        EXPECT_EQ(frames(b, 24), (std::vector<int>{2, 13, 24}));
        // Turned about the world x axis only: no yaw toward a camera off to the side.
        cam->transform().setPosition({30, 10, -10});
        // One count further on, so the very next step turns the label.
        b->_updateFrame = 10;
        world.Step(1.f / 60.f);
        EXPECT_NEAR(b->transform().eulerAngles().y, 0.f, 1e-3f);
        EXPECT_GT(b->transform().eulerAngles().x, 1.f);

        auto* forced = world.CreateObject("Forced")->AddComponent<Billboard>();
        forced->_forcePerFrameUpdate = true;
        EXPECT_EQ(frames(forced, 3), (std::vector<int>{1, 2, 3}));
    }
    PlayerPrefs::SetStore(nullptr);
}

// A label faces the overlay camera, which rides on the main camera as in the game scene: seen from
// wherever the view goes (the follow camera, the wheel's close-up turned round, a visit from above),
// its text reads left to right and it never turns its back.
TEST(BillboardTest, FacesTheOverlayCameraOnTheMainCameraWhereverTheViewGoes) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    {
        World world;
        GameObject* main = world.CreateObject("Main Camera");
        main->setTag("MainCamera");
        main->AddComponent<Camera>();
        GameObject* overlay = MakeOverlayCamera(world, {});
        // Parenting without keeping the world pose leaves the overlay camera at local zero,
        // exactly on the main camera, whatever pose the cases give that one.
        overlay->transform().SetParent(&main->transform(), false);
        auto* label = world.CreateObject("Label")->AddComponent<Billboard>();
        label->transform().setPosition({2, 2.6f, -10});
        label->_forcePerFrameUpdate = true;

        struct Case {
            const char* view;
            Vec3 position;
            Quat rotation;
        };
        const Case cases[] = {{"the follow camera", {2, 16, -24}, Quat::Euler(50, 0, 0)},
                              {"a close-up turned round", {2, 4, -4}, Quat::Euler(10, 180, 0)},
                              {"a visit looking down from above", {2, 20, -14}, Quat::Euler(70, 0, 0)}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.view);
            main->transform().setPosition(c.position);
            main->transform().setRotation(c.rotation);
            world.Step(1.f / 60.f);
            const Transform& t = label->transform();
            const Transform& cam = main->transform();
            // Comparing the right-hand axes catches a label facing the wrong way round: in the
            // close-up the camera has turned 180 degrees, and a label that had not turned with it
            // would give about -1.
            EXPECT_GT(Vec3::Dot(t.right(), cam.right()), 0.99f) << "the text reads mirrored";
            EXPECT_GT(Vec3::Dot(t.forward(), t.position() - cam.position()), 0) << "the label turns its back on the camera";
        }

        // It is the overlay camera that the label faces: held below the label, apart from the view.
        overlay->transform().SetParent(nullptr, true);
        // Straight below the label and looking up, so a label that faces this camera has its
        // forward axis pointing away from it, along world up.
        overlay->transform().SetPositionAndRotation({2, -10, -10}, Quat::Euler(-90, 0, 0));
        world.Step(1.f / 60.f);
        EXPECT_GT(Vec3::Dot(label->transform().forward(), Vec3{0, 1, 0}), 0.99f);
    }
    PlayerPrefs::SetStore(nullptr);
}

TEST(Vec3ExtTest, VisibleByCameraMeansInsideTheViewAndInFront) {
    World world;
    Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    // A square view keeps the result independent of the screen's shape.
    cam->setAspect(1.f);
    EXPECT_TRUE(Vec3Ext::VisibleByCamera({0, 0, 10}, *cam));
    EXPECT_FALSE(Vec3Ext::VisibleByCamera({0, 0, -10}, *cam)) << "behind the camera";
    // About 84 degrees off the view axis, since the point lies ten times as far sideways as ahead.
    EXPECT_FALSE(Vec3Ext::VisibleByCamera({100, 0, 10}, *cam)) << "off to the side";
}
