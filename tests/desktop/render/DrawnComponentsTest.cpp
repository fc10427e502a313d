// The world renderer's one walk over the scene finds what the engine's own queries find: the shapes
// and effects of FindObjectsOfType, in its order, and the animator of GetComponentInParent.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/graphics/Shape.h"
#include "platform/render/DrawnComponents.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

using namespace engine;
using engine::render::DrawnComponents;

namespace {

// A character (animator on its root, shapes on a child), props, an effect, and the cases a walk gets
// wrong: a disabled shape, one on an inactive branch, one whose destroy is pending, two on one object.
class DrawnComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* npc = world.CreateObject("Npc");
        animator = npc->AddComponent<Animator>();
        GameObject* body = world.CreateObject("Body", &npc->transform());
        body->AddComponent<Shape>()->kind = ShapeKind::Capsule;
        GameObject* hat = world.CreateObject("Hat", &body->transform());
        hat->AddComponent<Shape>();
        hat->AddComponent<Shape>()->kind = ShapeKind::Sphere;
        GameObject* prop = world.CreateObject("Prop");
        prop->AddComponent<Shape>();
        prop->AddComponent<ParticleSystem>();
        world.CreateObject("Off")->AddComponent<Shape>()->setEnabled(false);
        GameObject* hidden = world.CreateObject("Hidden");
        world.CreateObject("Inside", &hidden->transform())->AddComponent<Shape>();
        hidden->SetActive(false);
        world.Destroy(world.CreateObject("Leaving")->AddComponent<Shape>());
    }

    World world;
    Animator* animator = nullptr;
    DrawnComponents drawn;
};

TEST_F(DrawnComponentsTest, FindsTheShapesAndEffectsTheEngineFinds) {
    for (int frame = 0; frame < 2; ++frame) {  // the second walk runs on the kinds already seen
        SCOPED_TRACE(frame);
        drawn.Collect(world, true);
        EXPECT_EQ(drawn.shapes(), world.FindObjectsOfType<Shape>());
        EXPECT_EQ(drawn.shapes().size(), 4u);
        EXPECT_EQ(drawn.effects(), world.FindObjectsOfType<ParticleSystem>());
        EXPECT_EQ(drawn.effects().size(), 1u);
    }
    drawn.Collect(world, false);
    EXPECT_TRUE(drawn.effects().empty());
    EXPECT_EQ(drawn.shapes().size(), 4u);
}

TEST_F(DrawnComponentsTest, AnimatorAboveIsTheOneInParent) {
    drawn.Collect(world, true);
    for (Shape* s : drawn.shapes())
        EXPECT_EQ(drawn.AnimatorAbove(s->gameObject()), s->gameObject().GetComponentInParent<Animator>()) << s->gameObject().name();
    EXPECT_EQ(drawn.AnimatorAbove(drawn.shapes()[1]->gameObject()), animator);  // the hat, two levels down
    // Its destroy pending, the animator is no longer found, as the engine's query no longer finds it.
    world.Destroy(animator);
    EXPECT_EQ(drawn.AnimatorAbove(drawn.shapes()[0]->gameObject()), nullptr);
    EXPECT_EQ(drawn.shapes()[0]->gameObject().GetComponentInParent<Animator>(), nullptr);
}

TEST_F(DrawnComponentsTest, ADestroyedObjectLeavesTheNextWalk) {
    drawn.Collect(world, true);
    GameObject* prop = world.Find("Prop");
    ASSERT_NE(prop, nullptr);
    world.Destroy(prop);
    world.Step(1.f / 60.f);  // the destroy lands at the end of the frame
    drawn.Collect(world, true);
    EXPECT_EQ(drawn.shapes(), world.FindObjectsOfType<Shape>());
    EXPECT_EQ(drawn.shapes().size(), 3u);
    EXPECT_TRUE(drawn.effects().empty());
}

}  // namespace
