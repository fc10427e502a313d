/*
 * Checks rotations built from Euler angles in degrees and from a look direction by applying them
 * to known vectors.
 */
#include <gtest/gtest.h>
#include "platform/math/Quat.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps); EXPECT_NEAR(a.y, b.y, eps); EXPECT_NEAR(a.z, b.z, eps);
}
}

TEST(Quat, EulerRoundTripsAndRotatesInEngineOrder) {
    struct Case { Vec3 euler; Vec3 in; Vec3 out; };
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},
        {{0, 180, 0}, Vec3::forward(), Vec3::back()},
    };
    // The angles read back may differ from those put in, so the round trip compares what both
    // rotations do to a vector lying on no axis.
    for (const auto& c : cases) {
        Quat q = Quat::Euler(c.euler);
        ExpectNear(q * c.in, c.out);
        // Near the X = 90 pole the angles lose a little precision.
        ExpectNear(Quat::Euler(q.eulerAngles()) * Vec3{0.3f, 0.5f, 0.7f}, q * Vec3{0.3f, 0.5f, 0.7f}, 2e-3f);
    }
}

TEST(Quat, LookRotationPointsForwardAlongDirection) {
    // Directions need not have unit length: {1, 1, 1} is compared with its normalized form.
    for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 1}, Vec3{0, -1, 0.001f}}) {
        ExpectNear(Quat::LookRotation(dir) * Vec3::forward(), dir.normalized());
    }
    EXPECT_NEAR(Quat::Angle(Quat::identity(), Quat::Euler(0, 30, 0)), 30.f, 1e-3f);
}
