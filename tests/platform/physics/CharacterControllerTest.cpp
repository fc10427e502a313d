// The character controller: standing, falling, sliding along walls, steps and slopes.
#include "PhysicsFixture.h"

#include <cmath>

namespace engine::test {
namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    // A 2 m tall, 0.5 m radius character standing on the floor (its feet at y = 0).
    CharacterController* Character(Vec3 feet) {
        GameObject* g = Object("Player", feet);
        auto* cc = g->AddComponent<CharacterController>();
        cc->setCenter({0, 1, 0});
        return cc;
    }
    // Walks at `speed` units per second for `frames` frames, one fixed step per frame.
    void Walk(CharacterController* cc, Vec3 speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
            cc->SimpleMove(speed);
        }
    }
    // Gap between the capsule and a collider: negative when they overlap.
    static float Gap(CharacterController* cc, Collider* other) {
        const WorldShape& s = cc->worldShape();
        return geom::SegmentToShape(other->worldShape(), s.a, s.b).distance - s.radius;
    }
};

TEST_F(CharacterControllerTest, StandsOnTheFloorAndLandsWhenDropped) {
    Floor();
    CharacterController* cc = Character({0, 0, 0});
    Walk(cc, {}, 10);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0, 1e-3f);

    cc->transform().setPosition({0, 3, 0});
    Walk(cc, {}, 1);
    EXPECT_FALSE(cc->isGrounded());
    Walk(cc, {}, 60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0, 0.2f);
}

TEST_F(CharacterControllerTest, WalkingIntoAWallAtAnAngleSlidesAlongItNeitherThroughNorStuck) {
    Floor();
    // A long wall across the x axis whose near face is at z = 2, turned by each angle about y.
    for (float angle : {0.f, 25.f, -40.f}) {
        SCOPED_TRACE(angle);
        BoxCollider* wall = Box("Wall", {0, 1, 2.25f}, {40, 2, 0.5f});
        wall->transform().RotateAround({0, 1, 0}, Vec3::up(), angle);
        CharacterController* cc = Character({0, 0, 0});
        Walk(cc, {}, 2);
        // Heading 45 degrees into the wall at 4 units per second.
        Vec3 heading = Quat::Euler(0, angle, 0) * Vec3(1, 0, 1).normalized() * 4.f;
        Vec3 along = Quat::Euler(0, angle, 0) * Vec3::right();
        float lastAlong = 0;
        float minGap = 1e9f;
        for (int i = 0; i < 100; ++i) {
            Walk(cc, heading, 1);
            minGap = std::min(minGap, Gap(cc, wall));
            float now = Vec3::Dot(cc->transform().position(), along);
            if (i > 30) {
                EXPECT_GT(now - lastAlong, 0.04f) << "stuck at frame " << i;
            }
            lastAlong = now;
        }
        EXPECT_GT(minGap, -1e-3f);                        // never inside the wall
        EXPECT_LT(Gap(cc, wall), 0.02f);                  // still pressed against it
        EXPECT_GT(lastAlong, 100 * kDt * 4 * 0.7071f * 0.8f);  // slid at about the along-wall speed
        EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_NEAR(cc->transform().position().y, 0, 1e-3f);
        Destroy(&cc->gameObject());
        Destroy(&wall->gameObject());
        Steps(1);
    }
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsOffsetAndSlopesUpToItsLimit) {
    Floor();
    struct Case {
        const char* name;
        float stepHeight;  // a box with its top this high (0: a ramp instead)
        float rampDegrees;
        bool climbs;
    } cases[] = {
        {"low step", 0.25f, 0, true},
        {"high step", 0.6f, 0, false},
        {"gentle ramp", 0, 30, true},
        {"steep ramp", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* obstacle;
        if (c.stepHeight > 0) {
            obstacle = Box("Step", {0, c.stepHeight / 2, 4}, {10, c.stepHeight, 4});
        } else {
            // A long plank tilted up away from the character, its lower edge sunk below the floor.
            obstacle = Box("Ramp", {0, 0, 0}, {10, 1, 12});
            obstacle->transform().setRotation(Quat::Euler(-c.rampDegrees, 0, 0));
            float s = std::sin(c.rampDegrees * kDeg2Rad), k = std::cos(c.rampDegrees * kDeg2Rad);
            obstacle->transform().setPosition({0, 6 * s - 0.5f * k, 2 + 6 * k + 0.5f * s});
        }
        CharacterController* cc = Character({0, 0, 0});
        Walk(cc, {}, 2);
        Walk(cc, {0, 0, 3}, 60);
        float z = cc->transform().position().z;
        float y = cc->transform().position().y;
        if (c.climbs) {
            EXPECT_GT(z, 3.f);
            EXPECT_GT(y, 0.2f);
        } else {
            EXPECT_LT(z, 2.f);
            EXPECT_LT(y, 0.35f);
        }
        EXPECT_GT(Gap(cc, obstacle), -1e-3f);
        Destroy(&cc->gameObject());
        Destroy(&obstacle->gameObject());
        Steps(1);
    }
}

TEST_F(CharacterControllerTest, IgnoredCollidersAndDisabledControllers) {
    Floor();
    BoxCollider* shelf = Box("Shelf", {0, 1, 1.5f}, {2, 2, 1});
    CharacterController* cc = Character({0, 0, 0});
    Physics::IgnoreCollision(*shelf, *cc);
    Walk(cc, {0, 0, 3}, 60);
    EXPECT_GT(cc->transform().position().z, 3.f);  // walked through
    Physics::IgnoreCollision(*shelf, *cc, false);
    Walk(cc, {0, 0, -3}, 40);
    EXPECT_GT(cc->transform().position().z, 2.f);  // blocked on the way back
    EXPECT_GT(Gap(cc, shelf), -1e-3f);

    // Disabled, it neither moves nor blocks or triggers anything.
    cc->setEnabled(false);
    Vec3 at = cc->transform().position();
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->transform().position(), at);
    EXPECT_FALSE(Physics::Raycast(at + Vec3{0, 1, 3}, {0, 0, -1}, 2.8f));
    cc->setEnabled(true);
    EXPECT_TRUE(Physics::Raycast(at + Vec3{0, 1, 3}, {0, 0, -1}, 2.8f));
}

TEST_F(CharacterControllerTest, DynamicBodiesBounceOffTheCapsule) {
    Floor();
    CharacterController* cc = Character({0, 0, 0});
    SphereCollider* ball = Ball("Ball", {0.3f, 4, 0}, 0.25f);
    ball->gameObject().AddComponent<Rigidbody>();
    Steps(150);
    // It glanced off the head and came down beside the character, not through it.
    EXPECT_GT(ball->transform().position().x, 0.7f);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
    EXPECT_GT(Gap(cc, ball), -0.05f);
}

}  // namespace
}  // namespace engine::test
