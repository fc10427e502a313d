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
    EXPECT_EQ(f->transform().position(), Vec3(2, 5, -3));
    target->transform().setPosition({-10, 4, 0});
    world.Step(1.f / 60.f);
    EXPECT_EQ(f->transform().position(), Vec3(2, 5, -3));
}

TEST(BillboardTest, TurnsEveryElevenFramesOrEveryFrameWhenForced) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    {
        World world;
        GameObject* cam = MakeOverlayCamera(world, {0, 10, -10});

        auto frames = [&](Billboard* b, int n) {
            std::vector<int> turned;
            for (int i = 1; i <= n; ++i) {
                b->transform().setRotation(Quat::identity());
                world.Step(1.f / 60.f);
                if (!(b->transform().rotation() == Quat::identity())) turned.push_back(i);
            }
            return turned;
        };
        auto* b = world.CreateObject("Label")->AddComponent<Billboard>();
        EXPECT_GE(b->_updateFrame, 0);
        EXPECT_LE(b->_updateFrame, 9);
        b->_updateFrame = 9;
        EXPECT_EQ(frames(b, 24), (std::vector<int>{2, 13, 24}));
        // Turned about the world x axis only: no yaw toward a camera off to the side.
        cam->transform().setPosition({30, 10, -10});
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

// A label faces the camera that draws the world, not the overlay camera behind the ground floor: seen
// from a camera turned round (the wheel's close-up), its text still reads left to right.
TEST(BillboardTest, FacesTheDrawingCameraWhereverItLooksFrom) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    {
        World world;
        MakeOverlayCamera(world, {0, 14, -12})->transform().setRotation(Quat::Euler(50, 0, 0));
        GameObject* main = world.CreateObject("Main Camera");
        main->setTag("MainCamera");
        main->AddComponent<Camera>();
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
            EXPECT_GT(Vec3::Dot(t.right(), cam.right()), 0.99f) << "the text reads mirrored";
            EXPECT_GT(Vec3::Dot(t.forward(), t.position() - cam.position()), 0) << "the label turns its back on the camera";
        }
    }
    PlayerPrefs::SetStore(nullptr);
}

TEST(Vec3ExtTest, VisibleByCameraMeansInsideTheViewAndInFront) {
    World world;
    Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->setAspect(1.f);
    EXPECT_TRUE(Vec3Ext::VisibleByCamera({0, 0, 10}, *cam));
    EXPECT_FALSE(Vec3Ext::VisibleByCamera({0, 0, -10}, *cam)) << "behind the camera";
    EXPECT_FALSE(Vec3Ext::VisibleByCamera({100, 0, 10}, *cam)) << "off to the side";
}
