// The tutorial's pointer is an arrow pointing down at its target: a solid capsule there read as an item
// or a customer. It is drawn from the game scene's own objects, as the renderer draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/render/DrawnBounds.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Transform.h"
#include "support/ProjectLayers.h"

using namespace engine;
using testsupport::Box3;
using testsupport::drawnBounds;

namespace {

TEST(TutorialArrowShape, ItsConePointsStraightDownAndIsItsLowestPart) {
    testsupport::UseProjectLayers();
    std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/scenes/Game.json");
    const json scene = json::parse(in);
    std::vector<std::unique_ptr<GameObject>> nodes;
    LoadContext ctx;
    ctx.file = "Game.json";
    ObjectReader reader([&](const std::string& name, Transform* parent) {
        nodes.push_back(GameObject::CreateDetached(name, parent));
        return nodes.back().get();
    }, ctx);
    GameObject* arrow = nullptr;
    for (const json& e : scene.at("objects"))
        if (e.value("name", "") == "TutorialArrow") arrow = reader.Read(e, nullptr);
    reader.Finish();
    ASSERT_NE(arrow, nullptr);

    const std::vector<Shape*> shapes = arrow->GetComponentsInChildren<Shape>(true);
    ASSERT_GE(shapes.size(), 2u) << "a head and a shaft";
    const Shape* head = nullptr;
    float lowest = 1e9f;
    for (const Shape* s : shapes) {
        if (s->kind == ShapeKind::Cone) head = s;
        lowest = std::min(lowest, drawnBounds(*s).min.y);
        // One object carries every part, so the alternative arrow material recolours the whole arrow.
        EXPECT_EQ(&s->gameObject(), &shapes[0]->gameObject()) << "the arrow's parts are split over objects";
    }
    ASSERT_NE(head, nullptr) << "no arrowhead";
    EXPECT_LT(head->transform().TransformDirection(Vec3::up()).y, -0.99f) << "the cone's point is not turned down";
    const Vec3 tip = head->transform().TransformPoint(head->center + Vec3{0, head->size.y * 0.5f, 0});
    EXPECT_NEAR(tip.y, lowest, 0.01f) << "the point is not the arrow's lowest part";
    const Vec3 origin = arrow->transform().position();
    EXPECT_NEAR(tip.x, origin.x, 0.01f) << "the point is off the target's vertical";
    EXPECT_NEAR(tip.z, origin.z, 0.01f) << "the point is off the target's vertical";
}

}  // namespace
