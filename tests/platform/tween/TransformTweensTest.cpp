/*
 * Checks the ready-made Transform tweens: punches, shakes, rotations, jumps, look-at, and moves
 * and scales under a parent. Most tests step the world in small frames and sample the transform on
 * the way, because the path matters as much as the end pose: a punch or shake that never moved
 * would also end where it began. Vibration's path builder is tested on its own, without a world.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "TweenFixture.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Vibration.h"

using namespace tweentest;

namespace {
float yaw(const Transform& t) { return t.eulerAngles().y; }
float angleFrom(const Transform& t, Quat q) { return Quat::Angle(t.localRotation(), q); }
}  // namespace

TEST_F(TweenTest, PunchesReturnToTheStartValue) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> punch;
        std::function<float(const Transform&)> offset;  // distance from the start pose
    };
    // The start position and rotation are not zero, so a punch that ended at the origin or at no
    // rotation instead of the start pose would fail.
    const Vec3 startPos{1, 2, 3}, startScale{1, 1, 1};
    const Quat startRot = Quat::Euler(0, 30, 0);
    const Case cases[] = {
        {"scale, one vibration", [](Transform& t) { return DOPunchScale(t, {0.3f, 0.3f, 0.3f}, 0.4f, 1, 1); },
         [&](const Transform& t) { return Vec3::Distance(t.localScale(), startScale); }},
        {"scale inwards, no elasticity", [](Transform& t) { return DOPunchScale(t, {-0.2f, -0.2f, -0.2f}, 0.3f, 10, 0); },
         [&](const Transform& t) { return Vec3::Distance(t.localScale(), startScale); }},
        {"position", [](Transform& t) { return DOPunchPosition(t, {0, 1, 0}, 1, 10, 1); },
         [&](const Transform& t) { return Vec3::Distance(t.localPosition(), startPos); }},
        {"rotation", [](Transform& t) { return DOPunchRotation(t, {0, 0, 45}, 0.5f, 8, 0.5f); },
         [&](const Transform& t) { return angleFrom(t, startRot); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The full pose is set again because all cases share one transform.
        t.setLocalPosition(startPos);
        t.setLocalScale(startScale);
        t.setLocalRotation(startRot);
        Tween tw = c.punch(t);
        float peak = 0;
        // The cap of 200 steps is 2 s, twice the longest punch, so a tween that never ends fails
        // the last check instead of hanging the test.
        for (int i = 0; i < 200 && tw.IsActive(); ++i) {
            world.Step(0.01f);
            peak = std::max(peak, c.offset(t));
        }
        // Shows that the punch really moved, without which the return check below would pass
        // trivially. The rotation case measures degrees, the others units.
        EXPECT_GT(peak, 0.1f);
        EXPECT_NEAR(c.offset(t), 0, 1e-4f);
    }
}

TEST(VibrationPath, PunchSwingsPastTheStartOnlyWithElasticity) {
    struct Case {
        float elasticity;
        bool goesNegative;
    };
    for (Case c : {Case{0, false}, Case{0.5f, true}, Case{1, true}}) {
        auto path = engine::Vibration::PunchPath({0, 1, 0}, 1, 10, c.elasticity);
        // A duration of 1 at vibrato 10 gives 10 legs, and so 11 points counting both ends.
        ASSERT_EQ(path.size(), 11u);
        EXPECT_EQ(path.front(), engine::Vec3::zero());
        EXPECT_EQ(path[1], engine::Vec3(0, 1, 0));
        EXPECT_EQ(path.back(), engine::Vec3::zero());
        float lowest = 0;
        for (auto& p : path) lowest = std::min(lowest, p.y);
        EXPECT_EQ(lowest < 0, c.goesNegative);
        if (c.elasticity == 1) {
            // Point 1 is the full punch and point 10 is zero, so each point loses a ninth: point 2
            // has size 8/9, on the opposite side.
            EXPECT_NEAR(path[2].y, -8.f / 9.f, 1e-5f);  // shrinking linearly
        }
    }
    // Fewer than two legs is still out and back.
    EXPECT_EQ(engine::Vibration::PunchPath({1, 0, 0}, 0.1f, 1, 1).size(), 3u);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsAtTheStartRotation) {
    const Quat start = Quat::Euler(0, 30, 0);
    t.setLocalRotation(start);
    Tween tw = DOShakeRotation(t, 0.5f, Vec3(0, 0, 20), 60, 90, true);
    float peak = 0;
    bool onlyZ = true;
    while (tw.IsActive()) {
        world.Step(0.01f);
        peak = std::max(peak, angleFrom(t, start));
        // Multiplying by the inverse of the start rotation leaves just the shake's own turn, so
        // its axes can be checked apart from the 30 degree start.
        Vec3 e = (Quat::Inverse(start) * t.localRotation()).eulerAngles();
        // DeltaAngle is needed because a tiny negative angle can read as nearly 360. The flag
        // gathers all frames into a single check after the loop.
        onlyZ = onlyZ && std::fabs(Mathf::DeltaAngle(0, e.x)) < 1e-2f && std::fabs(Mathf::DeltaAngle(0, e.y)) < 1e-2f;
    }
    EXPECT_GT(peak, 5);
    // The strength of 20 is a ceiling, with a little room for rounding in the angle computation.
    EXPECT_LE(peak, 20.01f);
    EXPECT_TRUE(onlyZ);
    EXPECT_NEAR(angleFrom(t, start), 0, 1e-2f);
}

TEST_F(TweenTest, ShakesRepeatWithTheSameSeedAndEndWhereTheyStarted) {
    // Seeds the tween system and resets the position before creating the shake, so two runs differ
    // only by their seed. Returns x for each frame.
    auto run = [&](std::uint64_t seed) {
        world.system<TweenSystem>().SetSeed(seed);
        t.setLocalPosition({});
        Tween tw = DOShakePosition(t, 0.4f, 2, 10, 90, false);
        std::vector<float> xs;
        while (tw.IsActive()) {
            world.Step(0.02f);
            xs.push_back(x());
        }
        EXPECT_NEAR(t.localPosition().magnitude(), 0, 1e-5f);
        return xs;
    };
    auto a = run(7), b = run(7), c = run(8);
    // The comparison is exact: the same seed must reproduce each sample bit for bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    Tween scale = DOShakeScale(t, 0.3f);
    while (scale.IsActive()) world.Step(0.02f);
    EXPECT_NEAR(Vec3::Distance(t.localScale(), Vec3::one()), 0, 1e-5f);
}

TEST_F(TweenTest, RotateModesTurnTheRightWay) {
    struct Case {
        const char* name;
        Vec3 by;
        RotateMode mode;
        bool relative;
        float turned;  // total yaw swept, degrees
        float endYaw;
    };
    // Fast takes the short way, so 270 is reached by turning -90 and 720 is no turn at all. The
    // other modes sweep the whole angle, and endYaw is what remains after full turns: 450 - 360 =
    // 90, -450 + 720 = 270, 540 - 360 = 180.
    const Case cases[] = {
        {"beyond 360: two spins", {0, 720, 0}, RotateMode::FastBeyond360, false, 720, 0},
        {"fast: the short way", {0, 270, 0}, RotateMode::Fast, false, -90, 270},
        {"fast 720 is no turn", {0, 720, 0}, RotateMode::Fast, false, 0, 0},
        {"relative beyond 360", {0, 450, 0}, RotateMode::FastBeyond360, true, 450, 90},
        {"local axis add", {0, -450, 0}, RotateMode::LocalAxisAdd, false, -450, 270},
        {"world axis add", {0, 540, 0}, RotateMode::WorldAxisAdd, false, 540, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.setLocalRotation(Quat::identity());
        Tween tw = DORotate(t, c.by, 1, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
        float swept = 0, last = yaw(t);
        while (tw.IsActive()) {
            world.Step(0.01f);
            // Adding up the signed steps keeps the full turns that the final yaw cannot show. It
            // works while a step stays below 180 degrees; the fastest case turns 7.2 degrees in
            // 0.01 s.
            swept += Mathf::DeltaAngle(last, yaw(t));
            last = yaw(t);
        }
        EXPECT_NEAR(swept, c.turned, 0.05f);
        // Compared as an angle difference, since an end yaw just under 360 is as good as 0.
        EXPECT_NEAR(Mathf::DeltaAngle(yaw(t), c.endYaw), 0, 0.05f);
    }
}

TEST_F(TweenTest, LocalRotateAddTurnsAboutItsOwnAxes) {
    // Tipped 90 degrees about x, its own up is the world's back: a local yaw rolls it about world z.
    t.setLocalRotation(Quat::Euler(90, 0, 0));
    DOLocalRotate(t, {0, 90, 0}, 0.5f, RotateMode::LocalAxisAdd);
    frames(6);
    // A turn about the object's own axes multiplies on the right of the start rotation; a turn
    // about the outer axes would go on the left and end elsewhere.
    EXPECT_NEAR(Quat::Angle(t.localRotation(), Quat::Euler(90, 0, 0) * Quat::Euler(0, 90, 0)), 0, 1e-2f);
}

TEST_F(TweenTest, JumpHopsAndLandsOnTheEndPoint) {
    t.setPosition({0, 1, 0});
    // The tops are the base height 1 plus the jump power 2, so 3.
    Tween tw = DOJump(t, {6, 1, 0}, 2, 3, 1.5f).SetEase(Ease::Linear);
    std::vector<float> heights;
    while (tw.IsActive()) {
        world.Step(0.05f);
        heights.push_back(t.position().y);
    }
    // 30 frames, three hops of 10 frames: tops at frames 5, 15, 25; touch-downs at 10, 20.
    ASSERT_EQ(heights.size(), 30u);
    // Index 4 holds the height after the fifth frame, since sampling starts after the first step.
    EXPECT_NEAR(heights[4], 3, 1e-4f);
    EXPECT_NEAR(heights[9], 1, 1e-4f);
    EXPECT_NEAR(heights[14], 3, 1e-4f);
    EXPECT_NEAR(heights[24], 3, 1e-4f);
    EXPECT_EQ(t.position(), Vec3(6, 1, 0));

    // As a relative jump the end point is an offset: (6, 1, 0) + (-6, 0, 0) = (0, 1, 0).
    DOJump(t, {-6, 0, 0}, 1, 1, 0.5f).SetRelative();
    frames(6);
    EXPECT_EQ(t.position(), Vec3(0, 1, 0));
}

TEST_F(TweenTest, LookAtEndsFacingThePoint) {
    t.setPosition({1, 0, 1});
    // The target has the same x and height but lies towards negative z, so the object must end
    // facing straight back.
    DOLookAt(t, {1, 0, -5}, 0.3f);
    frames(4);
    EXPECT_NEAR(Vec3::Angle(t.forward(), Vec3::back()), 0, 1e-2f);
}

TEST_F(TweenTest, ScaleAndWorldMovesUnderAParent) {
    Transform& parent = world.CreateObject("parent")->transform();
    parent.setPosition({10, 0, 0});
    t.SetParent(&parent, false);
    DOMove(t, {12, 0, 0}, 0.5f);
    DOScale(t, {2, 3, 4}, 0.5f);
    // The parent's y scale changes during the move but cannot disturb it, because the child moves
    // along x at y = 0.
    DOScaleY(parent, 0.5f, 0.5f);
    frames(6);
    // World x 12 under a parent at x 10 is local x 2.
    EXPECT_EQ(t.localPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(t.localScale(), Vec3(2, 3, 4));
    EXPECT_FLOAT_EQ(parent.localScale().y, 0.5f);
}
