// Rigid bodies: simulation written back to transforms, forces, constraints, kinematic motion, sleep.
#include "PhysicsFixture.h"

#include <cmath>

namespace engine::test {
namespace {

class BodyTest : public PhysicsFixture {
protected:
    Rigidbody* DynamicBall(const std::string& name, Vec3 at, float radius = 0.5f) {
        SphereCollider* c = Ball(name, at, radius);
        return c->gameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(BodyTest, BouncyBallDroppedOnTheFloorBouncesSettlesAndSleeps) {
    Floor();
    Rigidbody* rb = DynamicBall("Ball", {0, 3, 0});
    auto rubber = std::make_shared<PhysicMaterial>();
    rubber->bounciness = 0.6f;
    rubber->bounceCombine = PhysicMaterialCombine::Maximum;
    rb->GetComponent<Collider>()->setSharedMaterial(rubber);
    EXPECT_EQ(Physics::gravity(), (Vec3{0, -9.81f, 0}));

    std::vector<float> peaks;
    float lastVy = 0, top = 3;
    int stepsToSleep = -1;
    for (int i = 0; i < 500 && stepsToSleep < 0; ++i) {
        Steps(1);
        float vy = rb->velocity().y;
        float y = rb->transform().position().y;
        if (lastVy > 0 && vy <= 0) peaks.push_back(top);
        top = y;
        lastVy = vy;
        if (rb->IsSleeping()) stepsToSleep = i;
    }
    ASSERT_GE(peaks.size(), 2u);  // it bounced, more than once
    for (size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
    EXPECT_GT(peaks[0], 1.f);
    ASSERT_GE(stepsToSleep, 0) << "never went to sleep";
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.1f);
    rb->AddForce({0, 5, 0}, ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());  // a push wakes it
}

TEST_F(BodyTest, DynamicBodiesWriteTheirPoseBackToTheTransform) {
    Rigidbody* falling = DynamicBall("Falling", {0, 10, 0});
    Rigidbody* floating = DynamicBall("Floating", {5, 10, 0});
    floating->setUseGravity(false);
    Rigidbody* spinning = DynamicBall("Spinning", {10, 10, 0});
    spinning->setUseGravity(false);
    spinning->setAngularDrag(0);
    spinning->setAngularVelocity({0, kPi, 0});  // half a turn per second
    Steps(25);                                  // 0.5 s
    float t = 0.5f;
    EXPECT_NEAR(falling->transform().position().y, 10 - 0.5f * 9.81f * t * t, 0.15f);
    EXPECT_NEAR(falling->velocity().y, -9.81f * t, 0.05f);
    EXPECT_EQ(floating->transform().position(), (Vec3{5, 10, 0}));
    EXPECT_NEAR(Quat::Angle(spinning->transform().rotation(), Quat::Euler(0, 90, 0)), 0, 1.f);

    spinning->setAngularVelocity({0, 50, 0});
    Steps(1);
    EXPECT_NEAR(spinning->angularVelocity().magnitude(), 7.f, 1e-3f);  // the default limit
    spinning->setMaxAngularVelocity(100);
    spinning->setAngularVelocity({0, 50, 0});
    Steps(1);
    EXPECT_NEAR(spinning->angularVelocity().y, 50.f, 0.5f);
}

TEST_F(BodyTest, ForceModesChangeVelocityByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step of (10, 0, 0) on mass 2
    } cases[] = {
        {ForceMode::Force, 10.f / 2 * kDt},
        {ForceMode::Acceleration, 10.f * kDt},
        {ForceMode::Impulse, 10.f / 2},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = DynamicBall("Puck", {0, 0, 0});
        rb->setUseGravity(false);
        rb->setMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);  // forces last one step only
        Destroy(&rb->gameObject());
        Steps(1);
    }
    Rigidbody* rb = DynamicBall("Wheel", {0, 0, 0});
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    rb->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().z, 3, 1e-3f);
}

TEST_F(BodyTest, ConstraintsFreezeWorldAxes) {
    Rigidbody* rail = DynamicBall("Rail", {0, 5, 0});
    rail->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ);
    rail->setVelocity({1, 3, 3});
    Rigidbody* upright = DynamicBall("Upright", {5, 5, 0});
    upright->setUseGravity(false);
    upright->setFreezeRotation(true);
    upright->AddTorque({4, 4, 4}, ForceMode::Impulse);
    Steps(25);
    Vec3 p = rail->transform().position();
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_EQ(p.y, 5.f);
    EXPECT_EQ(p.z, 0.f);
    EXPECT_NEAR(Quat::Angle(upright->transform().rotation(), Quat::identity()), 0, 1e-3f);
    EXPECT_TRUE(upright->freezeRotation());
}

TEST_F(BodyTest, KinematicBodiesFollowMovesAndPushDynamicOnes) {
    Floor();
    // A kinematic paddle sweeps into a resting box.
    GameObject* paddle = Object("Paddle", {-3, 0.5f, 0});
    paddle->AddComponent<BoxCollider>()->setSize({0.5f, 1, 2});
    auto* kin = paddle->AddComponent<Rigidbody>();
    kin->setIsKinematic(true);
    auto* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* crateBody = crate->gameObject().AddComponent<Rigidbody>();
    Steps(10);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    for (int i = 0; i < 40; ++i) {
        kin->MovePosition(paddle->transform().position() + Vec3{0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform().position().x, 1.f, 1e-4f);  // exactly where it was moved
    EXPECT_NEAR(paddle->transform().position().y, 0.5f, 1e-5f);  // no gravity on kinematic bodies
    EXPECT_GT(crate->transform().position().x, 1.2f);            // pushed ahead of the paddle
    EXPECT_FALSE(kin->IsSleeping());
    // Moved through its transform (a tween, say), it is found there after the next step.
    paddle->transform().setPosition({-6, 0.5f, 5});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-6, 5, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, kin);
    EXPECT_NEAR(hit.point.y, 1.f, 1e-4f);
    EXPECT_EQ(paddle->transform().position(), (Vec3{-6, 0.5f, 5}));

    // Made dynamic, the paddle starts from rest and falls onto the floor.
    kin->setIsKinematic(false);
    EXPECT_EQ(kin->velocity(), Vec3{});
    Steps(50);
    EXPECT_NEAR(paddle->transform().position().y, 0.5f, 0.05f);
    // Made kinematic again, the crate stops being simulated where it is.
    crateBody->setIsKinematic(true);
    Vec3 at = crate->transform().position();
    Steps(20);
    EXPECT_EQ(crate->transform().position(), at);
}

TEST_F(BodyTest, ChildCollidersFormOneBodyWithTheirCentreOfMass) {
    // A dumbbell: two heavy ends on children, balanced on the parent's pivot 1 unit from the centre.
    GameObject* bar = Object("Bar", {0, 5, 0});
    Object("Left", {-1, 5, 0}, &bar->transform())->AddComponent<SphereCollider>();
    Object("Right", {3, 5, 0}, &bar->transform())->AddComponent<SphereCollider>();
    auto* rb = bar->AddComponent<Rigidbody>();  // added after its colliders: it takes them over
    rb->setUseGravity(false);
    EXPECT_NEAR((rb->worldCenterOfMass() - Vec3{1, 5, 0}).magnitude(), 0, 1e-4f);
    rb->setAngularDrag(0);
    rb->setAngularVelocity({0, kPi, 0});
    Steps(50);  // a full second: half a turn about the centre of mass
    EXPECT_NEAR((bar->transform().position() - Vec3{2, 5, 0}).magnitude(), 0, 0.05f);
    Transform* right = bar->transform().Find("Right");
    EXPECT_NEAR((right->position() - Vec3{-1, 5, 0}).magnitude(), 0, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Right");
    EXPECT_EQ(hit.rigidbody, rb);
    size_t objects = physics().objectCount();
    Destroy(rb);  // the colliders become static
    Steps(1);
    EXPECT_EQ(physics().objectCount(), objects + 1);
    EXPECT_EQ(right->gameObject().GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
    Box("Wall", {0, 0, 5}, {4, 4, 0.1f});
    Rigidbody* rb = DynamicBall("Shot", {0, 0, 0}, 0.1f);
    rb->setUseGravity(false);
    rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb->setVelocity({0, 0, 150});  // 3 units per step
    Steps(10);
    EXPECT_LT(rb->transform().position().z, 5.f);
}

}  // namespace
}  // namespace engine::test
