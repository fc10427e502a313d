/*
 * Checks AnimationCurve against values worked out by hand: interpolation between keys, behaviour
 * outside them, stepped segments and editing. The curve is a cubic Hermite spline, so a value
 * depends on the two surrounding keys, their tangents and the time between them. Keys stay sorted
 * by time, and no two share a time.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/anim/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, BuiltInShapes) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    AnimationCurve ease = AnimationCurve::EaseInOut(1, 0, 3, 4);
    AnimationCurve constant = AnimationCurve::Constant(0, 5, 3);
    struct Case { const AnimationCurve* curve; float time, expected; };
    // The ease curve has flat ends, which makes it 3u² - 2u³: at 1.5 s u is 0.25, giving 0.15625,
    // times 4 is 0.625. Times outside the keys hold the nearest end value.
    const Case cases[] = {
        {&linear, 0, 0},      {&linear, 0.5f, 2.5f}, {&linear, 1, 5},      {&linear, 2, 10},
        {&linear, -1, 0},     {&linear, 7, 10},
        {&ease, 1, 0},        {&ease, 1.5f, 0.625f}, {&ease, 2, 2},        {&ease, 2.5f, 3.375f}, {&ease, 3, 4},
        {&constant, -2, 3},   {&constant, 2.5f, 3},  {&constant, 9, 3},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.time;
    EXPECT_EQ(linear.length(), 2);
    // An empty curve gives 0, and a single key gives its value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-5), 7.f);
}

TEST(AnimationCurve, HermiteTangentsScaleWithKeySpacing) {
    // Leaving at slope 2 over a 2 s segment: h01 * 2 + h10 * (2 * 2) at the middle.
    AnimationCurve c({Keyframe(0, 0, 0, 2), Keyframe(2, 2, 0, 0)});
    // At the middle h01 is 0.5 and h10 is 0.125, so 0.5 * 2 + 0.125 * 4 = 1.5. Without scaling by
    // the segment length it would be 1.25.
    EXPECT_NEAR(c.Evaluate(1), 1.5f, 1e-5f);
    EXPECT_NEAR((c.Evaluate(0.001f) - c.Evaluate(0)) / 0.001f, 2.f, 1e-2f);
    // Keys given out of order are sorted.
    AnimationCurve unsorted({Keyframe(2, 10), Keyframe(0, 0)});
    EXPECT_EQ(unsorted[0].time, 0.f);
    EXPECT_NEAR(unsorted.Evaluate(1), 5.f, 1e-5f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    // Keys from 1 s to 3 s, value rising 0 -> 10; a non-zero start catches wraps measured from 0.
    struct Case { WrapMode pre, post; float time, expected; };
    // The span is 2 s. Looping at 0.5 s goes half a second back from the end, to 2.5 s and 7.5;
    // ping-pong mirrors at the start instead, to 1.5 s and 2.5. An infinite time cannot be wrapped
    // and gives the last value.
    const Case cases[] = {
        {WrapMode::ClampForever, WrapMode::ClampForever, 0.f, 0.f},
        {WrapMode::ClampForever, WrapMode::ClampForever, 5.f, 10.f},
        {WrapMode::Clamp, WrapMode::Once, 5.f, 10.f},
        {WrapMode::Default, WrapMode::Default, -3.f, 0.f},
        {WrapMode::Loop, WrapMode::Loop, 4.f, 5.f},
        {WrapMode::Loop, WrapMode::Loop, 5.5f, 2.5f},
        {WrapMode::Loop, WrapMode::Loop, 0.5f, 7.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 7.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 5.5f, 2.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 2.5f},
        {WrapMode::Loop, WrapMode::ClampForever, 5.f, 10.f},   // pre and post are independent
        {WrapMode::ClampForever, WrapMode::Loop, 0.5f, 0.f},
        {WrapMode::Loop, WrapMode::Loop, std::numeric_limits<float>::infinity(), 10.f},
    };
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 10);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f) << c.time;
    }
}

TEST(AnimationCurve, InfiniteTangentHoldsUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite outgoing tangent holds the left key's value for the whole segment; the jump
    // comes exactly at the next key's time.
    AnimationCurve out({Keyframe(0, 0, 0, inf), Keyframe(1, 5), Keyframe(2, 10)});
    EXPECT_EQ(out.Evaluate(0.5f), 0.f);
    EXPECT_EQ(out.Evaluate(0.999f), 0.f);
    EXPECT_EQ(out.Evaluate(1.f), 5.f);
    EXPECT_GT(out.Evaluate(1.5f), 5.f);  // the next segment is smooth again
    // An infinite incoming tangent on the right key has the same effect on the segment before it.
    AnimationCurve in({Keyframe(0, 3), Keyframe(1, 8, inf, 0)});
    EXPECT_EQ(in.Evaluate(0.7f), 3.f);
    EXPECT_EQ(in.Evaluate(1.f), 8.f);
}

TEST(AnimationCurve, EditingKeys) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(Keyframe(2, 4)), 0);
    // AddKey returns the index after sorting, so the earlier key takes index 0 and pushes the
    // first one to 1.
    EXPECT_EQ(c.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(2, 9)), -1);  // the time is taken
    EXPECT_EQ(c.AddKey(1, 1), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].inTangent, 2.f);  // slope from (0,0) to (2,4)
    EXPECT_EQ(c[1].outTangent, 2.f);
    EXPECT_EQ(c.keys()[2].value, 4.f);

    // Moving a key sorts it again: the times become 1, 2 and 3, and the moved key ends up at index
    // 2.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 6)), 2);
    EXPECT_EQ(c[2].value, 6.f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), -1);  // refused, curve unchanged
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 1.f);
    c.RemoveKey(0);
    // An index out of range is ignored.
    c.RemoveKey(7);
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c[0].time, 2.f);
}
