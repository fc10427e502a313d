// 2D physics over Box2D: bodies falling onto boxes, sensors, ray casts.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/World.h"

namespace engine::test {
namespace {

// Each enter and hit string carries the other object's name and tag, while the exit string carries
// the name alone, so a comparison of events checks both at once.
struct Log2D : Component {
    std::vector<std::string> events;
    std::vector<Collision2D> hits;
    void OnTriggerEnter2D(Collider2D& o) override { events.push_back("enter:" + o.gameObject().name() + "/" + o.tag()); }
    void OnTriggerExit2D(Collider2D& o) override { events.push_back("exit:" + o.gameObject().name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("hit:" + c.gameObject->name() + "/" + c.gameObject->tag());
        // Keeps the collision itself beside its string, so a test can look at normals and
        // velocities after the step has ended.
        hits.push_back(c);
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    GameObject* Object(const std::string& name, Vec2 at, const std::string& tag = "Untagged") {
        GameObject* g = GameObject::Create(name);
        // The depth of 5 is not zero on purpose: a simulation in the plane that wrote z back would
        // show up when a test reads the position.
        g->transform().setPosition({at.x, at.y, 5});
        g->setTag(tag);
        return g;
    }
    // Adds no Rigidbody2D, so the box stays where it is put and can only be hit or entered by
    // something that moves.
    BoxCollider2D* Box(const std::string& name, Vec2 at, Vec2 size, bool sensor = false, const std::string& tag = "Untagged") {
        auto* c = Object(name, at, tag)->AddComponent<BoxCollider2D>();
        c->setSize(size);
        c->setIsTrigger(sensor);
        return c;
    }
    // The collider goes on before the body. Mass, gravity scale and body type keep their defaults,
    // on which the force and fall checks below rely.
    Rigidbody2D* Ball(const std::string& name, Vec2 at, float radius = 0.25f) {
        GameObject* g = Object(name, at);
        g->AddComponent<CircleCollider2D>()->setRadius(radius);
        return g->AddComponent<Rigidbody2D>();
    }
    // Each step is 0.02 seconds, so 50 steps make one second of simulated time.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    World world;
};

TEST_F(Physics2DTest, FallingBodyHitsAStaticBoxAndBothSidesHearOfIt) {
    BoxCollider2D* ground = Box("Ground", {0, -0.5f}, {20, 1}, false, "Rim");
    auto* groundLog = ground->gameObject().AddComponent<Log2D>();
    Rigidbody2D* ball = Ball("Ball", {0, 3});
    ball->gameObject().setTag("Ball");
    auto* ballLog = ball->gameObject().AddComponent<Log2D>();
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -9.81f}));
    // Stops at the first hit, so the logs hold just the landing. The ball's centre falls from 3 to
    // 0.25, about 0.75 seconds or 38 steps; the limit of 100 ends the loop if no hit comes.
    for (int i = 0; i < 100 && ballLog->hits.empty(); ++i) Steps(1);
    ASSERT_EQ(ballLog->events, std::vector<std::string>{"hit:Ground/Rim"});
    ASSERT_EQ(groundLog->events, std::vector<std::string>{"hit:Ball/Ball"});

    const Collision2D& onBall = ballLog->hits[0];
    // In the data a side receives, collider is the other party and otherCollider is its own. The
    // rigidbody pair follows the same order, and the ground has no body, hence the null.
    EXPECT_EQ(onBall.collider, ground);
    EXPECT_EQ(onBall.otherCollider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onBall.otherRigidbody, ball);
    ASSERT_GT(onBall.contactCount(), 0);
    EXPECT_GT(onBall.GetContact(0).normal.y, 0.99f);  // from the ground toward the ball
    // A fall of 2.75 units ends at about 7.3 units per second downward; zero minus that is
    // positive.
    EXPECT_GT(onBall.relativeVelocity.y, 5.f);        // the ground's velocity minus the falling ball's
    // The ground gets the same contact seen from its side: the parties are swapped and the normal
    // points down.
    const Collision2D& onGround = groundLog->hits[0];
    EXPECT_EQ(onGround.rigidbody, ball);
    EXPECT_LT(onGround.GetContact(0).normal.y, -0.99f);
    EXPECT_EQ(onGround.transform, &ball->transform());

    // A further second lets the ball settle with its centre one radius above the ground's top at y
    // = 0. Resting there must not raise a second enter.
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(ball->transform().position().z, 5.f);  // depth untouched
    EXPECT_EQ(ballLog->hits.size(), 1u);
}

TEST_F(Physics2DTest, SensorRaisesEnterAndExitOnBothAndIsDisabledSilently) {
    // The sensor spans y from -0.25 to 0.25, directly below the ball.
    BoxCollider2D* hoop = Box("Hoop", {0, 0}, {2, 0.5f}, true, "Car");
    auto* hoopLog = hoop->gameObject().AddComponent<Log2D>();
    Rigidbody2D* ball = Ball("Ball", {0, 2});
    auto* ballLog = ball->gameObject().AddComponent<Log2D>();
    // 80 steps are 1.6 seconds, enough to fall about 12.5 units, so the ball is far past the
    // sensor and both enter and exit have been raised.
    Steps(80);  // falls through the sensor
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"enter:Hoop/Car", "exit:Hoop"}));
    EXPECT_EQ(hoopLog->events, (std::vector<std::string>{"enter:Ball/Untagged", "exit:Ball"}));
    EXPECT_LT(ball->transform().position().y, -2.f);

    // A second ball: the sensor is switched off while the ball is inside it.
    Rigidbody2D* second = Ball("Second", {0, 0});
    // Without gravity the ball stays inside the sensor, so no exit can come from its own movement.
    second->setGravityScale(0);
    Steps(2);
    ASSERT_EQ(hoopLog->events.back(), "enter:Second/Untagged");
    // Switching off raises no exit, so the last event is still the enter from before.
    hoop->setEnabled(false);
    Steps(2);
    EXPECT_EQ(hoopLog->events.back(), "enter:Second/Untagged");
    hoop->setEnabled(true);
    Steps(2);
    EXPECT_EQ(hoopLog->events.back(), "enter:Second/Untagged");
    // The last event reads the same before and after the sensor comes back on. Only the count
    // shows that enabling it around the ball raised a second enter.
    EXPECT_EQ(std::count(hoopLog->events.begin(), hoopLog->events.end(), "enter:Second/Untagged"), 2);
}

TEST_F(Physics2DTest, RaycastReportsTheNearestHitAndConvertsToFalseWhenItMisses) {
    // Near covers x from 2.5 to 3.5, Far from 5.5 to 6.5 and Masked from 1.4 to 1.6, each with y
    // from -1 to 1.
    Box("Near", {3, 0}, {1, 2});
    Box("Far", {6, 0}, {1, 2});
    Box("Masked", {1.5f, 0}, {0.2f, 2})->gameObject().setLayer(9);
    // The mask clears bit 9, so the ray passes through Masked and stops at Near's left face, 2.5
    // units along. The fraction is that distance over the length of the cast: 2.5 / 10 = 0.25.
    RaycastHit2D hit = Physics2D::Raycast({0, 0.5f}, {1, 0}, 10, ~(1 << 9));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.25f, 1e-4f);
    // With no mask given, layer 9 counts and the closer box wins.
    EXPECT_EQ(Physics2D::Raycast({0, 0.5f}, {1, 0}).collider->gameObject().name(), "Masked");
    EXPECT_FALSE(Physics2D::Raycast({0, 0.5f}, {-1, 0}));
    // One unit is too short to reach Masked's face at 1.4. The ray of the next check runs at y =
    // 3, above every box.
    EXPECT_FALSE(Physics2D::Raycast({0, 0.5f}, {1, 0}, 1.f));
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, {1, 0}));
    // Starting inside a collider hits it at once.
    RaycastHit2D inside = Physics2D::Raycast({3, 0}, {1, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider->gameObject().name(), "Near");
    EXPECT_EQ(inside.distance, 0.f);
    auto all = Physics2D::RaycastAll({0, 0.5f}, {1, 0}, 10);
    // No mask here either, so all three boxes are returned, and the farthest comes last.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].collider->gameObject().name(), "Far");
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0.9f})->gameObject().name(), "Far");
    // The circle reaches left to x = 3.4, inside Near's right face at 3.5. The next one covers 4.3
    // to 4.9, in the gap between Near and Far.
    EXPECT_EQ(Physics2D::OverlapCircle({3.7f, 0}, 0.3f)->gameObject().name(), "Near");
    EXPECT_EQ(Physics2D::OverlapCircle({4.6f, 0}, 0.3f), nullptr);
}

TEST_F(Physics2DTest, BodyTypesForcesAndConstraints) {
    Rigidbody2D* bird = Ball("Bird", {0, 0});
    bird->setBodyType(RigidbodyType2D::Kinematic);
    Steps(20);
    EXPECT_EQ(bird->transform().position().y, 0.f);  // kinematic: no gravity
    bird->setBodyType(RigidbodyType2D::Dynamic);
    bird->setVelocity({});
    bird->AddForce({0, 5}, ForceMode2D::Impulse);  // mass 1: 5 units per second up
    // An impulse changes the velocity at once, before any step runs.
    EXPECT_NEAR(bird->velocity().y, 5, 1e-4f);
    Steps(1);
    EXPECT_NEAR(bird->velocity().y, 5 - 9.81f * 0.02f, 1e-3f);
    EXPECT_GT(bird->transform().position().y, 0.f);

    Rigidbody2D* heavy = Ball("Heavy", {10, 0});
    heavy->setMass(4);
    heavy->setGravityScale(0);
    // Impulse over mass: 8 / 4 = 2 units per second.
    heavy->AddForce({8, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(heavy->velocity().x, 2, 1e-4f);

    Rigidbody2D* slider = Ball("Slider", {20, 0});
    // Gravity still pulls on this body, so an unchanged y shows the freeze at work. x stays free:
    // 25 steps at 1 unit per second add 0.5.
    slider->setConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
    slider->setVelocity({1, 0});
    slider->setAngularVelocity(90);
    Steps(25);
    EXPECT_EQ(slider->transform().position().y, 0.f);
    EXPECT_NEAR(slider->transform().position().x, 20.5f, 1e-3f);
    // The angular velocity of 90 set above must turn nothing while rotation is frozen.
    EXPECT_NEAR(slider->rotation(), 0, 1e-3f);

    Rigidbody2D* spinner = Ball("Spinner", {30, 0});
    spinner->setGravityScale(0);
    // Any drag would slow the spin and leave it short of the 90 degrees expected after one second.
    spinner->setAngularDrag(0);
    spinner->setAngularVelocity(90);  // degrees per second
    Steps(50);
    EXPECT_NEAR(spinner->rotation(), 90, 0.5f);
    EXPECT_NEAR(spinner->transform().eulerAngles().z, 90, 0.5f);
}

}  // namespace
}  // namespace engine::test
