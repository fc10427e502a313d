// Physics components authored in scene files and copied by Instantiate.
#include "PhysicsFixture.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/ObjectReader.h"

namespace engine::test {
namespace {

// Turns scene text into live objects in the fixture's world, so each test can compare the authored
// values with what the components report and then step the simulation on them.
class AuthoringTest : public PhysicsFixture {
protected:
    // Parses the JSON, builds the tree with no parent, finishes the reader, then runs creation on
    // the root. The returned object is therefore ready to query and step.
    GameObject* Read(const char* text) {
        LoadContext ctx;
        ctx.file = "test";
        GameObject* root = nullptr;
        {
            // The inner block fixes the order: the reader and then this hold are destroyed at its
            // closing brace, before runCreation is called on the finished tree.
            World::LifecycleHold hold(world);
            ObjectReader reader(world.nodeFactory(), ctx);
            root = reader.Read(json::parse(text), nullptr);
            reader.Finish();
        }
        world.runCreation(*root);
        return root;
    }
};

TEST_F(AuthoringTest, SceneFieldsReachTheComponentsAndTheSimulation) {
    GameObject* cart = Read(R"({"name": "Cart", "position": [0, 5, 0], "components": [
        {"type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": false,
         "constraints": "FreezeRotation", "collisionDetectionMode": "Continuous", "interpolation": "Interpolate"},
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 3], "isTrigger": false},
        {"type": "CapsuleCollider", "radius": 0.25, "height": 1.5, "direction": 2, "isTrigger": true}],
      "children": [
        {"name": "Player", "position": [10, 0, 0], "components": [{"type": "CharacterController", "radius": 0.3, "height": 1.8,
          "center": [0, 0.9, 0], "slopeLimit": 30, "stepOffset": 0.2, "skinWidth": 0.05, "minMoveDistance": 0}]},
        {"name": "Bird", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 2, "mass": 0.5},
          {"type": "CircleCollider2D", "radius": 0.4, "offset": [0, 1], "isTrigger": true}]},
        {"name": "Pipe", "components": [{"type": "BoxCollider2D", "size": [1, 4]}]}]})");
    auto* rb = cart->GetComponent<Rigidbody>();
    // A fatal check, because the lines below dereference rb.
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 3.f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->angularDrag(), 1.f);
    EXPECT_FALSE(rb->useGravity());
    // The constraint is authored as a name, and is read back here through the flag for all three
    // rotation axes.
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    auto* box = cart->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size(), (Vec3{2, 1, 3}));
    EXPECT_EQ(box->center(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(box->attachedRigidbody(), rb);
    auto* capsule = cart->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(capsule->direction(), 2);
    // Direction 2 lays the capsule along z, so its half length there is 1.5 / 2 = 0.75; along
    // another axis, z would show only the radius, 0.25.
    EXPECT_NEAR(capsule->bounds().extents.z, 0.75f, 1e-5f);
    auto* cc = cart->transform().Find("Player")->gameObject().GetComponent<CharacterController>();
    // Exact equality holds for 0.3 only while the value is merely narrowed to float on its way in,
    // with no arithmetic done on it.
    EXPECT_EQ(cc->radius(), 0.3f);
    EXPECT_EQ(cc->slopeLimit(), 30.f);
    EXPECT_EQ(cc->stepOffset(), 0.2f);
    EXPECT_EQ(cc->center(), (Vec3{0, 0.9f, 0}));
    auto* bird = cart->transform().Find("Bird")->gameObject().GetComponent<Rigidbody2D>();
    EXPECT_EQ(bird->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(bird->gravityScale(), 2.f);
    auto* circle = bird->GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle->radius(), 0.4f);
    EXPECT_EQ(circle->offset(), (Vec2{0, 1}));
    EXPECT_EQ(circle->attachedRigidbody(), bird);
    EXPECT_EQ(cart->transform().Find("Pipe")->gameObject().GetComponent<BoxCollider2D>()->size(), (Vec2{1, 4}));

    // The authored box is where rays find it, and the body does not fall (no gravity).
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    // The box top is at 5 (cart) + 0.5 (centre) + 0.5 (half height) = 6, above the capsule's top
    // at 5.25.
    EXPECT_NEAR(hit.point.y, 6.f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, rb);
    // With gravity, ten 0.02 s steps would drop the cart by about 0.2, so the exact comparison
    // would fail.
    Steps(10);
    EXPECT_EQ(cart->transform().position(), (Vec3{0, 5, 0}));
}

TEST_F(AuthoringTest, InstantiatedCopiesKeepTheirFieldsAndGetTheirOwnBodies) {
    GameObject* original = Read(R"({"name": "Ball", "position": [0, 2, 0], "components": [
        {"type": "SphereCollider", "radius": 0.3},
        {"type": "Rigidbody", "mass": 2}]})");
    // The given pose replaces the authored one, putting the copy 5 units from the original so that
    // the two balls of radius 0.3 never touch.
    GameObject* copy = Instantiate(*original, Vec3{5, 2, 0}, Quat::identity());
    auto* rb = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 2.f);
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->radius(), 0.3f);
    // The copied collider must point to the copy's own body, not to the original's.
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    Steps(10);
    // There is no floor here, so both balls fall freely from y = 2, and only y changes.
    EXPECT_LT(copy->transform().position().y, 2.f);
    EXPECT_NEAR(copy->transform().position().x, 5.f, 1e-4f);
    EXPECT_LT(original->transform().position().y, 2.f);  // both fall, each its own body
}

}  // namespace
}  // namespace engine::test
