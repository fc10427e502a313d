/*
 * Checks BezierPath, which turns cubic segments into evenly spaced vertices with cumulative
 * lengths and answers queries by distance or by time. Time is a fraction of the whole length, not
 * the curve parameter, so equal steps of it cover equal distances. Straight paths and a
 * sharp-cornered square give exact expected values; a quarter circle and a smooth loop cover real
 * curvature. An end instruction decides what happens to distances beyond the path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/math/BezierPath.h"

using namespace engine;
using End = EndOfPathInstruction;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A square of side 4 on the ground, corners sharp: every handle lies on its edge a third of the way along.
BezierPath SquareLoop(float spacing = BezierPath::kDefaultSpacing) {
    const Vec3 c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    std::vector<Vec3> points;
    // A closed path takes three points per side, the anchor and its two handles. The last side
    // leads back to the first anchor, which is not repeated.
    for (int i = 0; i < 4; ++i) {
        Vec3 a = c[i], b = c[(i + 1) % 4];
        points.push_back(a);
        points.push_back(a + (b - a) / 3.f);
        points.push_back(a + (b - a) * (2.f / 3.f));
    }
    return BezierPath::FromControlPoints(points, true, spacing);
}
}  // namespace

TEST(BezierPath, StraightPathDistancesAndEndInstructions) {
    // Automatic handles bunch the curve parameter near the ends; distances must still be even.
    BezierPath path = BezierPath::FromPoints({{0, 0, 0}, {10, 0, 0}}, false);
    ASSERT_NEAR(path.length(), 10.f, 1e-3f);
    struct Case { float distance; End end; float x; };
    // On a path of length 10, Loop takes 12.5 to 2.5 and -2.5 to 7.5. Reverse runs back from the
    // end, so 12.5 gives 20 - 12.5 = 7.5, and 22.5 is 2.5 into the next forward run.
    const Case cases[] = {
        {2.5f, End::Stop, 2.5f},     {7.f, End::Loop, 7.f},        {12.f, End::Stop, 10.f},
        {-3.f, End::Stop, 0.f},      {12.5f, End::Loop, 2.5f},     {-2.5f, End::Loop, 7.5f},
        {12.5f, End::Reverse, 7.5f}, {22.5f, End::Reverse, 2.5f},  {-2.5f, End::Reverse, 2.5f},
        {10.f, End::Reverse, 10.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(path.GetPointAtDistance(c.distance, c.end), {c.x, 0, 0});
        // The direction stays +x even on the way back under Reverse; only the position is
        // reflected.
        ExpectNear(path.GetDirectionAtDistance(c.distance, c.end), {1, 0, 0}, 1e-4f);
    }
    ExpectNear(path.GetPointAtTime(0.25f, End::Stop), {2.5f, 0, 0});
    ExpectNear(path.GetRotationAtDistance(4.f) * Vec3::forward(), {1, 0, 0}, 1e-4f);
    // The nearest point is found by projecting onto the path, so the offset to the side does not
    // matter; points beyond an end give that end's distance.
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({3, 5, -2}), 3.f, 1e-3f);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({15, 0, 0}), 10.f, 1e-3f);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({-4, 1, 0}), 0.f, 1e-3f);
    EXPECT_NEAR(path.GetClosestTimeOnPath({5, 1, 0}), 0.5f, 1e-4f);
    ExpectNear(path.GetClosestPointOnPath({6, 3, 0}), {6, 0, 0});

    // Vertices are spaced no wider than asked and evenly.
    const auto& cum = path.cumulativeLengths();
    ASSERT_EQ(cum.size(), path.vertices().size());
    for (size_t i = 1; i < cum.size(); ++i) EXPECT_NEAR(cum[i] - cum[i - 1], 0.1f, 1e-3f);
}

TEST(BezierPath, AnchorsWithUnevenGapsAndRotation) {
    BezierPath path = BezierPath::FromPoints({{0, 0, 0}, {0, 0, 2}, {0, 0, 10}}, false, 0.25f);
    ASSERT_NEAR(path.length(), 10.f, 1e-3f);
    ExpectNear(path.GetPointAtDistance(5.f, End::Stop), {0, 0, 5});
    // The middle anchor is 2 units along a path of 10, so it is reached at time 0.2. If each
    // segment had an equal share of time, it would be at 0.5.
    ExpectNear(path.GetPointAtTime(0.2f, End::Stop), {0, 0, 2});
    // The path runs along +z, which is the forward axis, so no rotation is expected.
    Quat q = path.GetRotationAtDistance(1.f);
    EXPECT_NEAR(Quat::Angle(q, Quat::identity()), 0.f, 0.1f);
    EXPECT_EQ(path.NumAnchors(), 3);
    EXPECT_EQ(path.NumSegments(), 2);
    ExpectNear(path.vertices().back(), {0, 0, 10}, 1e-6f);
}

// Calls without an end instruction loop on this path: 17 wraps to 1 on the first side, and -1 to
// 15, one unit before the end of the last side.
TEST(BezierPath, ClosedSquareLoop) {
    BezierPath path = SquareLoop();
    EXPECT_TRUE(path.isClosed());
    EXPECT_EQ(path.NumSegments(), 4);
    EXPECT_NEAR(path.length(), 16.f, 1e-3f);
    // A closed path stores its starting point again as the last vertex, so the closing side has a
    // length like the others.
    ExpectNear(path.vertices().back(), path.vertices().front(), 1e-6f);
    ExpectNear(path.GetPointAtDistance(16.f), {0, 0, 0});
    ExpectNear(path.GetPointAtDistance(17.f), {1, 0, 0});
    ExpectNear(path.GetPointAtDistance(6.f), {4, 0, 2});
    ExpectNear(path.GetPointAtDistance(-1.f), {0, 0, 1});
    ExpectNear(path.GetDirectionAtDistance(6.f), {0, 0, 1}, 1e-4f);
    ExpectNear(path.GetDirectionAtDistance(10.f), {-1, 0, 0}, 1e-4f);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({4.5f, 3, 2}), 6.f, 1e-3f);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({-1, 0, 3}), 13.f, 1e-3f);
    // If the corners were not vertices themselves, the path would cut across them and come out
    // shorter than 16.
    EXPECT_NEAR(SquareLoop(1.5f).length(), 16.f, 1e-3f);  // a spacing that does not divide the sides
}

TEST(BezierPath, CurvedSegmentFollowsTheCurve) {
    // The usual four-point quarter circle of radius 10, from +x round to +z.
    const float k = 0.5522847f * 10.f;
    BezierPath arc = BezierPath::FromControlPoints({{10, 0, 0}, {10, 0, k}, {k, 0, 10}, {0, 0, 10}}, false);
    EXPECT_NEAR(arc.length(), 10.f * kPi / 2, 0.01f);
    ExpectNear(arc.GetPointAtTime(0.5f, End::Stop), {7.0711f, 0, 7.0711f}, 0.01f);
    ExpectNear(arc.GetDirection(0.f, End::Stop), {0, 0, 1}, 1e-3f);
    ExpectNear(arc.GetDirection(1.f, End::Stop), {-1, 0, 0}, 1e-3f);
    ExpectNear(arc.GetDirection(0.5f, End::Stop), Vec3{-1, 0, 1}.normalized(), 1e-2f);
    // The point lies on the diagonal, so by symmetry the middle of the arc is nearest.
    EXPECT_NEAR(arc.GetClosestDistanceAlongPath({20, 0, 20}), arc.length() / 2, 0.05f);

    // A smooth loop through the corners of a square closes and passes through every anchor.
    BezierPath loop = BezierPath::FromPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    EXPECT_GT(loop.length(), 4 * 4.f);  // it bulges outside the corners' polygon
    // With the default instruction, time 1 gives the same point as time 0 on a closed path.
    ExpectNear(loop.GetPointAtTime(1.f), loop.GetPointAtTime(0.f));
    for (Vec3 corner : {Vec3{4, 0, 0}, Vec3{4, 0, 4}, Vec3{0, 0, 4}})
        ExpectNear(loop.GetClosestPointOnPath(corner), corner, 1e-4f);
}

TEST(BezierPath, DegenerateAndInvalidInput) {
    // Paths without any length must still answer queries: an empty one gives the origin, a single
    // anchor gives itself at any distance.
    BezierPath empty;
    EXPECT_EQ(empty.length(), 0.f);
    ExpectNear(empty.GetPointAtDistance(3.f), {0, 0, 0});
    BezierPath single = BezierPath::FromControlPoints({{1, 2, 3}}, false);
    ExpectNear(single.GetPointAtDistance(5.f), {1, 2, 3});
    EXPECT_EQ(single.GetClosestDistanceAlongPath({9, 9, 9}), 0.f);

    // An open path needs one anchor plus three points per segment, a closed one exactly three per
    // segment, so two and four points are refused here.
    EXPECT_THROW(BezierPath::FromControlPoints({{0, 0, 0}, {1, 0, 0}}, false), std::invalid_argument);
    EXPECT_THROW(BezierPath::FromControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, true),
                 std::invalid_argument);
    // Also refused are a zero spacing, an open path with one anchor and a closed one with only
    // two.
    EXPECT_THROW(BezierPath::FromPoints({{0, 0, 0}, {1, 0, 0}}, false, 0.f), std::invalid_argument);
    EXPECT_THROW(BezierPath::FromPoints({{0, 0, 0}}, false), std::invalid_argument);
    EXPECT_THROW(BezierPath::FromPoints({{0, 0, 0}, {1, 0, 0}}, true), std::invalid_argument);

    // Explicit anchors and handles give the same path as the equivalent control points.
    BezierPath::Anchor a{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, b{{3, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    BezierPath fromAnchors = BezierPath::FromAnchors({a, b}, false);
    ASSERT_EQ(fromAnchors.controlPoints().size(), 4u);
    EXPECT_NEAR(fromAnchors.length(), 3.f, 1e-3f);
}
