// The shipped floors as the follow camera frames them: past every edge of the walkable ground the mall
// goes on (something is drawn there, below the floor, so the player never looks into the empty sky that
// once filled a third of the view on floors 1 and 2), and each ground's colour stands apart from the sky's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/floors/GroundEdges.h"
#include "desktop/render/DrawnBounds.h"
#include "platform/graphics/Shape.h"
#include "platform/render/WorldRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

// CIE L*a*b* of an sRGB colour (D65), for a colour difference that follows the eye.
Vec3 Lab(const Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

class FloorSurroundTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testsupport::UseProjectLayers();
        Resources::SetAssetsDir(Resources::BuiltInAssetsDir());
        ASSERT_NE(world.scenes().LoadSceneNow(GetParam()), nullptr);
        ground = world.Find("Ground");
        ASSERT_NE(ground, nullptr);
        GroundEdges* edges = ground->GetComponent<GroundEdges>();
        ASSERT_NE(edges, nullptr);
        ASSERT_TRUE(edges->GroundExtent(extent));
    }
    World world;
    GameObject* ground = nullptr;
    GroundEdges::Extent extent;
};

TEST_P(FloorSurroundTest, TheMallGoesOnPastEveryEdgeOfTheGround) {
    std::vector<testsupport::Box3> below;
    for (Shape* s : world.FindObjectsOfType<Shape>()) {
        const testsupport::Box3 b = testsupport::drawnBounds(*s);
        if (b.max.y < extent.top - 0.01f) below.push_back(b);
    }
    // Points 1, 5 and 12 m out from the middle and the ends of each edge: the follow camera's view reaches
    // about that far past the edge the player stands at.
    const float midX = (extent.minX + extent.maxX) / 2, midZ = (extent.minZ + extent.maxZ) / 2;
    for (float out : {1.f, 5.f, 12.f})
        for (float along : {0.f, 0.5f, 1.f}) {
            const float x = extent.minX + along * (extent.maxX - extent.minX);
            const float z = extent.minZ + along * (extent.maxZ - extent.minZ);
            for (Vec3 p : {Vec3{x, 0, extent.minZ - out}, Vec3{x, 0, extent.maxZ + out}, Vec3{extent.minX - out, 0, z},
                           Vec3{extent.maxX + out, 0, z}, Vec3{midX, 0, extent.minZ - out}, Vec3{extent.minX - out, 0, midZ}}) {
                bool drawn = false;
                for (const testsupport::Box3& b : below) drawn = drawn || (p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z);
                EXPECT_TRUE(drawn) << "nothing drawn under (" << p.x << ", " << p.z << ")";
            }
        }
}

TEST_P(FloorSurroundTest, TheGroundStandsApartFromTheSky) {
    const Shape* shape = ground->GetComponent<Shape>();
    ASSERT_NE(shape, nullptr);
    const Vec3 difference = Lab(shape->color) - Lab(render::WorldRenderer::kSkyColor);
    // A difference of 20 reads as another colour at a glance; floor 2's blue-grey once stood 11 from the sky.
    EXPECT_GT(difference.magnitude(), 20.f);
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, FloorSurroundTest, ::testing::Values("Floor0", "Floor1", "Floor2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
