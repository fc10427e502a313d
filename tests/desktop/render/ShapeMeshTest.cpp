// A shape's drawn extent is its authored size for every kind (the same extent its colliders are authored
// with), and every mesh is wound so that culling back faces keeps what faces the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/Shape.h"
#include "platform/physics/Collider.h"
#include "platform/render/ShapeMeshes.h"
#include "desktop/render/DrawnBounds.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;
using engine::render::BuildMesh;
using testsupport::Box3;
using testsupport::drawnBounds;

namespace {
void expectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ShapeMesh, EveryKindDrawsItsSize) {
    struct Case { ShapeKind kind; Vec3 size; Vec3 drawn; };
    const Case cases[] = {
        {ShapeKind::Box, {2, 3, 4}, {2, 3, 4}},
        {ShapeKind::Cylinder, {3.2f, 0.12f, 3.2f}, {3.2f, 0.12f, 3.2f}},
        {ShapeKind::Sphere, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {ShapeKind::Capsule, {0.8f, 1.8f, 0.8f}, {0.8f, 1.8f, 0.8f}},  // caps included
        {ShapeKind::Plane, {42, 1, 32}, {42, 0, 32}},                 // flat, facing up
        {ShapeKind::Quad, {2.6f, 2.6f, 1}, {2.6f, 2.6f, 0}},           // standing in XY
        {ShapeKind::Cone, {0.42f, 0.35f, 0.42f}, {0.42f, 0.35f, 0.42f}},  // base to point
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameObject* g = world.CreateObject("Shape");
        g->transform().setPosition({5, 1, -3});
        auto* s = g->AddComponent<Shape>();
        s->kind = c.kind;
        s->size = c.size;
        s->center = {0, 0.5f, 0};
        const Box3 b = drawnBounds(*s);
        // Spheres and round solids are polygons: their extent reaches the size at the vertices it has.
        expectNear(b.size(), c.drawn, 0.01f * std::max({c.size.x, c.size.y, c.size.z}));
        expectNear((b.min + b.max) * 0.5f, Vec3{5, 1.5f, -3}, 0.01f);
        // The object's scale scales the drawn size, as it scales a collider.
        g->transform().setLocalScale({2, 1, 0.5f});
        expectNear(drawnBounds(*s).size(), Vec3::Scale(c.drawn, {2, 1, 0.5f}), 0.02f * std::max({c.size.x, c.size.y, c.size.z}));
        world.DestroyImmediate(g);
    }
}

// Triangles face where their normals point: seen from that side they are counter-clockwise on screen,
// which in this left-handed world is Cross(b - a, c - a) pointing away from the viewer.
TEST(ShapeMesh, EveryTriangleIsWoundAsAFrontFaceTowardItsNormal) {
    for (int k = 0; k < kShapeKindCount; ++k) {
        SCOPED_TRACE(k);
        const render::MeshData m = BuildMesh(static_cast<ShapeKind>(k), 2.5f);
        ASSERT_FALSE(m.indices.empty());
        auto at = [&](uint32_t i, int o) { return Vec3{m.vertices[i * 6 + o], m.vertices[i * 6 + o + 1], m.vertices[i * 6 + o + 2]}; };
        int wrong = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            const Vec3 n = at(a, 3) + at(b, 3) + at(c, 3);
            if (Vec3::Dot(Vec3::Cross(at(b, 0) - at(a, 0), at(c, 0) - at(a, 0)), n) >= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The shipped floors: each ground draws exactly over its collider (it used to draw ten times larger).
class FloorGroundDrawTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FloorGroundDrawTest, TheGroundDrawsOverItsCollider) {
    testsupport::UseProjectLayers();
    Resources::SetAssetsDir(Resources::BuiltInAssetsDir());
    World world;
    ASSERT_NE(world.scenes().LoadSceneNow(GetParam()), nullptr);
    GameObject* ground = world.Find("Ground");
    ASSERT_NE(ground, nullptr);
    const Shape* shape = ground->GetComponent<Shape>();
    ASSERT_NE(shape, nullptr);
    Collider* solid = nullptr;
    for (Collider* c : ground->GetComponents<Collider>())
        if (!c->isTrigger()) solid = c;
    ASSERT_NE(solid, nullptr);
    const Box3 drawn = drawnBounds(*shape);
    const Bounds collider = solid->bounds();
    EXPECT_NEAR(drawn.min.x, collider.min().x, 0.01f);
    EXPECT_NEAR(drawn.max.x, collider.max().x, 0.01f);
    EXPECT_NEAR(drawn.min.z, collider.min().z, 0.01f);
    EXPECT_NEAR(drawn.max.z, collider.max().z, 0.01f);
    EXPECT_NEAR(drawn.max.y, collider.max().y, 0.01f) << "the drawn ground is the collider's top";
}

INSTANTIATE_TEST_SUITE_P(ShippedFloors, FloorGroundDrawTest, ::testing::Values("Floor0", "Floor1", "Floor2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
