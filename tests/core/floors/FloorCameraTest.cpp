// The shipped floor scenes seen through the follow camera while the player walks along the ground's
// edges: nothing lies in the space between the camera and its near plane, and no world label spreads
// over the view (a label just behind the camera once drew over everything under the HUD).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/floors/GroundEdges.h"
#include "core/floors/Mall.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

// The game scene's follow camera: 50 degrees down, 18 m back from the player, a 40 degree view.
constexpr float kPitch = 50, kDistance = 18, kFieldOfView = 40, kNear = 0.3f;
constexpr int kWidth = 720, kHeight = 1280;

// The least distance from `p` to a shape's box (its size about its centre, in its object's space).
float DistanceToShape(const Shape& s, Vec3 p) {
    const Transform& t = s.transform();
    const Vec3 local = t.InverseTransformPoint(p) - s.center;
    const Vec3 half = s.size * 0.5f;
    const Vec3 nearest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y), std::clamp(local.z, -half.z, half.z)};
    return (t.TransformPoint(nearest + s.center) - p).magnitude();
}

class FloorCameraTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testsupport::UseProjectLayers();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        Screen::SetResolution(kWidth, kHeight, false);
    }
    void TearDown() override { Screen::RestoreDefaults(); }
    World world;
};

TEST_P(FloorCameraTest, NothingComesBetweenTheCameraAndThePlayerAlongTheEdges) {
    ASSERT_NE(world.scenes().LoadSceneNow(GetParam()), nullptr);
    Mall* mall = nullptr;
    for (GameObject* root : world.scenes().GetSceneByName(GetParam())->GetRootGameObjects())
        if (!mall) mall = root->GetComponentInChildren<Mall>();
    ASSERT_NE(mall, nullptr);
    GroundEdges* edges = mall->gameObject().GetComponentInChildren<GroundEdges>();
    ASSERT_NE(edges, nullptr);
    GroundEdges::Extent e;
    ASSERT_TRUE(edges->GroundExtent(e));

    GameObject* camObject = world.CreateObject("Main Camera");
    camObject->setTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = kFieldOfView;
    cam->nearClipPlane = kNear;
    camObject->transform().setRotation(Quat::Euler(kPitch, 0, 0));
    const Vec3 back = camObject->transform().forward() * -kDistance;
    // A sphere about the camera holding its whole near volume (out to the near plane's corners).
    const float tanY = std::tan(kFieldOfView * 0.5f * kDeg2Rad), tanX = tanY * kWidth / kHeight;
    const float nearReach = kNear * std::sqrt(1 + tanX * tanX + tanY * tanY);

    // Where the player can stand: half a metre inside each edge, a metre apart.
    std::vector<Vec3> stands;
    const float x0 = e.minX + 0.5f, x1 = e.maxX - 0.5f, z0 = e.minZ + 0.5f, z1 = e.maxZ - 0.5f;
    for (float x = x0; x <= x1; x += 1) stands.insert(stands.end(), {{x, e.top, z0}, {x, e.top, z1}});
    for (float z = z0; z <= z1; z += 1) stands.insert(stands.end(), {{x0, e.top, z}, {x1, e.top, z}});

    int labelsSeen = 0;
    for (const Vec3& player : stands) {
        const Vec3 eye = player + back;
        camObject->transform().setPosition(eye);
        for (int frame = 0; frame < 12; ++frame) world.Step(1.f / 60.f);  // labels turn every 11 frames
        const std::string where = "player at (" + std::to_string(player.x) + ", " + std::to_string(player.z) + ")";
        for (Shape* s : world.FindObjectsOfType<Shape>())
            EXPECT_GT(DistanceToShape(*s, eye), nearReach) << where << ": " << s->gameObject().name() << " lies in the camera's near volume";
        for (const UiDrawItem& it : world.system<CanvasSystem>().BuildDrawList()) {
            if (it.renderMode != RenderMode::WorldSpace) continue;
            ++labelsSeen;
            const Rect& r = it.screenRect;
            const float w = std::min(r.xMax(), float(kWidth)) - std::max(r.xMin(), 0.f);
            const float h = std::min(r.yMax(), float(kHeight)) - std::max(r.yMin(), 0.f);
            EXPECT_FALSE(w > 0 && h > 0 && w * h > 0.5f * kWidth * kHeight)
                << where << ": " << it.graphic->gameObject().name() << " spreads over the view";
        }
    }
    if (std::string(GetParam()) == "Floor0") {
        EXPECT_GT(labelsSeen, 0) << "no world label was in view: the check saw nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, FloorCameraTest, ::testing::Values("Floor0", "Floor1", "Floor2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
