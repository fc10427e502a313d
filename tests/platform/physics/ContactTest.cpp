// Trigger and collision callbacks: who gets them, when, and what suppresses them.
#include "PhysicsFixture.h"

#include <functional>

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

class ContactTest : public PhysicsFixture {
protected:
    // A trigger zone at the origin with a log.
    void SetUp() override {
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog = zone->gameObject().AddComponent<ContactLog>();
    }
    BoxCollider* zone = nullptr;
    ContactLog* zoneLog = nullptr;
};

// The three ways something moves into a zone: a kinematic body, a character controller, a dynamic body.
struct Mover {
    const char* name;
    std::function<Component*(GameObject&)> make;  // returns the component to move with
    std::function<void(Component*, Vec3)> moveTo;
};

const Mover kMovers[] = {
    {"kinematic body",
     [](GameObject& g) -> Component* {
         g.AddComponent<SphereCollider>()->setRadius(0.4f);
         auto* rb = g.AddComponent<Rigidbody>();
         rb->setIsKinematic(true);
         return rb;
     },
     [](Component* c, Vec3 p) { static_cast<Rigidbody*>(c)->MovePosition(p); }},
    {"character controller",
     [](GameObject& g) -> Component* {
         auto* cc = g.AddComponent<CharacterController>();
         cc->setRadius(0.4f);
         cc->setHeight(1.f);
         return cc;
     },
     [](Component* c, Vec3 p) {
         auto* cc = static_cast<CharacterController*>(c);
         cc->Move(p - cc->transform().position());
     }},
    {"dynamic body without gravity",
     [](GameObject& g) -> Component* {
         g.AddComponent<SphereCollider>()->setRadius(0.4f);
         auto* rb = g.AddComponent<Rigidbody>();
         rb->setUseGravity(false);
         return rb;
     },
     [](Component* c, Vec3 p) { c->transform().setPosition(p); }},
};

TEST_F(ContactTest, EnterStayExitOnBothSidesForEveryKindOfMover) {
    for (const Mover& m : kMovers) {
        SCOPED_TRACE(m.name);
        zoneLog->events.clear();
        GameObject* g = Object("Walker", {-4, 0, 0});
        auto* log = g->AddComponent<ContactLog>();
        Component* mover = m.make(*g);
        Steps(2);
        EXPECT_TRUE(zoneLog->events.empty());

        m.moveTo(mover, {0, 0, 0});
        Steps(1);  // moves (kinematic) or is seen there (others)
        Steps(1);
        EXPECT_EQ(zoneLog->count("enter:Walker"), 1);
        EXPECT_EQ(log->count("enter:Zone"), 1);
        Steps(2);
        EXPECT_GE(zoneLog->count("stay:Walker"), 2);
        EXPECT_GE(log->count("stay:Zone"), 2);
        EXPECT_EQ(zoneLog->count("exit:Walker"), 0);

        m.moveTo(mover, {4, 0, 0});
        Steps(3);
        EXPECT_EQ(zoneLog->count("exit:Walker"), 1);
        EXPECT_EQ(log->count("exit:Zone"), 1);
        EXPECT_EQ(zoneLog->count("enter:Walker"), 1);
        Destroy(g);
        Steps(1);
    }
}

TEST_F(ContactTest, TriggerEnabledOrCreatedOverlappingEntersAndDisablingOrDestroyingIsSilent) {
    GameObject* g = Object("Walker", {0, 0, 0});
    g->AddComponent<SphereCollider>()->setRadius(0.4f);
    g->AddComponent<Rigidbody>()->setIsKinematic(true);
    Steps(2);
    ASSERT_EQ(zoneLog->count("enter:Walker"), 1);

    zone->setEnabled(false);
    Steps(2);
    zone->setEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneLog->count("exit:Walker"), 0);  // disabling raised nothing
    EXPECT_EQ(zoneLog->count("enter:Walker"), 2);  // enabled while overlapping: enters again

    // A second zone created on top of the walker.
    BoxCollider* late = Box("Late", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto* lateLog = late->gameObject().AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(lateLog->count("enter:Walker"), 1);

    // Deactivating the walker's object and destroying it: no exits anywhere.
    g->SetActive(false);
    Steps(2);
    g->SetActive(true);
    Steps(2);
    EXPECT_EQ(zoneLog->count("enter:Walker"), 3);
    Ref<GameObject> ref(g);
    Destroy(g);
    EXPECT_TRUE(ref);  // destroyed at the end of the frame
    Steps(1);
    EXPECT_FALSE(ref);
    Steps(2);
    EXPECT_EQ(zoneLog->count("exit:Walker"), 0);
    EXPECT_EQ(lateLog->count("exit:Walker"), 0);
    EXPECT_EQ(physics().contactPairCount(), 0u);
}

TEST_F(ContactTest, TriggerOnChildOfRigidbodyReachesTheBodysObjectToo) {
    // A kinematic cart carries a sensor on a child; the sensor sweeps over a static crate.
    GameObject* cart = Object("Cart", {-5, 0, 0});
    auto* cartLog = cart->AddComponent<ContactLog>();
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    GameObject* sensor = Object("Sensor", {-5, 0, 1.5f}, &cart->transform());
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    auto* s = sensor->AddComponent<SphereCollider>();
    s->setIsTrigger(true);
    s->setRadius(0.5f);
    BoxCollider* crate = Box("Crate", {0, 0, 1.5f}, {1, 1, 1});
    auto* crateLog = crate->gameObject().AddComponent<ContactLog>();
    EXPECT_EQ(s->attachedRigidbody(), rb);
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);

    rb->MovePosition({0, 0, 0});
    Steps(3);
    EXPECT_EQ(sensorLog->count("enter:Crate"), 1);
    EXPECT_EQ(cartLog->count("enter:Crate"), 1);
    EXPECT_EQ(crateLog->count("enter:Sensor"), 1);  // the crate sees the child collider
    EXPECT_NEAR(sensor->transform().position().x, 0, 1e-4f);  // the child rode along
}

TEST_F(ContactTest, StaticCollidersNeverTouchEachOther) {
    Box("Shelf", {0.5f, 0, 0}, {1, 1, 1});
    Ball("Lamp", {0, 0.5f, 0}, 0.5f, true);
    Steps(3);
    EXPECT_TRUE(zoneLog->events.empty());
}

// Each case sets up a way to keep a falling ball and the floor (or zone) apart.
struct Suppression {
    const char* name;
    std::function<void(Collider& ball, Collider& other)> apply;
    std::function<void(Collider& ball, Collider& other)> undo;
};

const Suppression kSuppressions[] = {
    {"IgnoreCollision", [](Collider& a, Collider& b) { Physics::IgnoreCollision(a, b); },
     [](Collider& a, Collider& b) { Physics::IgnoreCollision(a, b, false); }},
    {"layer matrix",
     [](Collider& a, Collider& b) {
         a.gameObject().setLayer(8);
         b.gameObject().setLayer(9);
         Physics::IgnoreLayerCollision(8, 9);
     },
     [](Collider&, Collider&) { Physics::IgnoreLayerCollision(8, 9, false); }},
};

TEST_F(ContactTest, IgnoredPairsPassThroughAndRaiseNothingUntilRestored) {
    for (const Suppression& s : kSuppressions) {
        SCOPED_TRACE(s.name);
        // Solid: the ball falls through the floor.
        BoxCollider* floor = Floor();
        SphereCollider* ball = Ball("Ball", {3, 1, 0}, 0.5f);
        ball->gameObject().AddComponent<Rigidbody>();
        auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
        s.apply(*ball, *floor);
        EXPECT_TRUE(Physics::GetIgnoreCollision(*ball, *floor) || Physics::GetIgnoreLayerCollision(8, 9));
        Steps(40);
        EXPECT_LT(ball->transform().position().y, -1.f);
        EXPECT_EQ(ballLog->count("hit:Floor"), 0);

        // Trigger: a walker in the zone stays unseen, and enters once restored.
        GameObject* walker = Object("Walker", {0, 0, 0});
        auto* wc = walker->AddComponent<SphereCollider>();
        walker->AddComponent<Rigidbody>()->setIsKinematic(true);
        s.apply(*wc, *zone);
        Steps(3);
        EXPECT_EQ(zoneLog->count("enter:Walker"), 0);
        s.undo(*wc, *zone);
        Steps(2);
        EXPECT_EQ(zoneLog->count("enter:Walker"), 1);

        // Restored solid: put back above the floor, the same ball lands on it.
        s.undo(*ball, *floor);
        ball->transform().setPosition({3, 1, 0});
        ball->GetComponent<Rigidbody>()->setVelocity({});
        Steps(60);
        EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
        EXPECT_EQ(ballLog->count("hit:Floor"), 1);

        Destroy(&floor->gameObject());
        Destroy(&ball->gameObject());
        Destroy(walker);
        zoneLog->events.clear();
        zone->gameObject().setLayer(0);
        Steps(1);
    }
}

TEST_F(ContactTest, CollisionEnterAndExitOnBothObjectsSeenFromEachSide) {
    Floor();
    auto* floorLog = world.Find("Floor")->AddComponent<ContactLog>();
    SphereCollider* ball = Ball("Ball", {5, 2, 0}, 0.5f);
    auto* rb = ball->gameObject().AddComponent<Rigidbody>();
    auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
    for (int i = 0; i < 100 && ballLog->hits.empty(); ++i) Steps(1);
    ASSERT_EQ(ballLog->hits.size(), 1u);
    ASSERT_EQ(floorLog->hits.size(), 1u);

    const Collision& onBall = ballLog->hits[0];
    EXPECT_EQ(onBall.gameObject->name(), "Floor");
    EXPECT_EQ(onBall.rigidbody, nullptr);
    ASSERT_GT(onBall.contactCount(), 0);
    EXPECT_GT(onBall.GetContact(0).normal.y, 0.99f);  // from the floor toward the ball
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0, 0.05f);
    EXPECT_GT(onBall.relativeVelocity.y, 3.f);  // the floor's velocity minus the falling ball's
    EXPECT_GT(onBall.impulse.y, 0.f);

    const Collision& onFloor = floorLog->hits[0];
    EXPECT_EQ(onFloor.collider, ball);
    EXPECT_EQ(onFloor.rigidbody, rb);
    EXPECT_EQ(onFloor.transform, &ball->transform());
    EXPECT_LT(onFloor.GetContact(0).normal.y, -0.99f);
    EXPECT_EQ(onFloor.GetContact(0).thisCollider->gameObject().name(), "Floor");

    Steps(30);  // resting: no repeated enters
    EXPECT_EQ(ballLog->count("hit:Floor"), 1);
    ball->transform().setPosition({5, 4, 0});
    rb->setVelocity({0, 0, 0});
    Steps(2);
    EXPECT_EQ(ballLog->count("part:Floor"), 1);
    EXPECT_EQ(floorLog->count("part:Ball"), 1);
}

}  // namespace
}  // namespace engine::test
