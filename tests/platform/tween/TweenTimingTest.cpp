/*
 * Drives tweens on one Transform, or on plain values, through a known span of frames and checks
 * where they stand. The fixture's frames(n) runs n frames of 0.1 s and x() reads the tweened
 * coordinate, so expected values follow from elapsed time, mostly on a 0 to 10 run over 1 s. Tests
 * that loop over cases share the Transform and put it back at its start for each case. To read the
 * end value they usually run 11 frames, one past the 1 s end.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "TweenFixture.h"

using namespace tweentest;

namespace {
// Linear easing keeps the value proportional to time: on 0 to 10 over 1 s, each 0.1 s frame adds
// 1. A tween left without an ease follows OutQuad instead.
Tween linearX(Transform& t, float to, float duration) { return DOLocalMoveX(t, to, duration).SetEase(Ease::Linear); }
}  // namespace

TEST_F(TweenTest, ScaledTimeFreezesWithTimeScaleUnscaledDoesNot) {
    struct Case {
        float timeScale;
        bool independent;
        float expected;  // after 0.5 s of frames, 0 -> 10 over 1 s
    };
    for (Case c : {Case{1, false, 5}, Case{0, false, 0}, Case{0, true, 5}, Case{0.5f, false, 2.5f}, Case{0.5f, true, 5}}) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << " independent " << c.independent);
        // Five frames leave the previous case's tween half done and still writing x, so it has to
        // go before the position is reset.
        Tweens::KillAll();
        t.setLocalPosition({});
        Time::setTimeScale(c.timeScale);
        // At scale 0.5 a dependent tween receives 0.5 * 0.5 = 0.25 s and reaches 2.5, while an
        // independent one receives the full 0.5 s and reaches 5.
        linearX(t, 10, 1).SetUpdate(c.independent);
        frames(5);
        EXPECT_NEAR(x(), c.expected, 1e-4f);
    }
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueWhenItBegins) {
    int starts = 0;
    Tween tw = linearX(t, 10, 1).SetDelay(0.3f).OnStart([&] { ++starts; });
    frames(2);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0);
    t.setLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    frames(1);  // the delay ends with this frame: started, not moved yet
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(x(), 4);
    frames(5);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(x(), 4 + 6 * 0.5f, 1e-4f);
    // Elapsed leaves the delay out: eight frames have run since creation, but only the last five
    // moved the tween.
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-5f);
    frames(6);
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndForever) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float expected;
        bool active;
        int stepCompletes;
    };
    // Yoyo turns every second pass round: 12 frames are 1.2 s, so x is 0.2 s into the way back, 10
    // - 2 = 8. Incremental starts each pass where the last one ended: 2.5 s give 20 + 5 = 25. With
    // -1 loops the tween never ends: 11.3 s of Yoyo are 11 full passes plus 0.3 s of a backward
    // one, 10 - 3 = 7.
    const Case cases[] = {
        {2, LoopType::Restart, 15, 5, true, 1},  {2, LoopType::Restart, 20, 10, false, 2},
        {2, LoopType::Yoyo, 12, 8, true, 1},     {2, LoopType::Yoyo, 20, 0, false, 2},
        {3, LoopType::Yoyo, 30, 10, false, 3},   {3, LoopType::Incremental, 25, 25, true, 2},
        {3, LoopType::Incremental, 40, 30, false, 3}, {-1, LoopType::Restart, 103, 3, true, 10},
        {-1, LoopType::Yoyo, 113, 7, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " type " << static_cast<int>(c.type) << " frames " << c.frames);
        Tweens::KillAll();
        t.setLocalPosition({});
        int steps = 0;
        // The step callback fires at the end of each pass, the last one included, so a finished
        // tween of two loops counts two.
        Tween tw = linearX(t, 10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        frames(c.frames);
        EXPECT_NEAR(x(), c.expected, 1e-3f);
        EXPECT_EQ(tw.IsActive(), c.active);
        EXPECT_EQ(steps, c.stepCompletes);
    }
}

TEST_F(TweenTest, ABigStepCrossesSeveralLoopsAndStillEndsOnTheEndValue) {
    int steps = 0, completes = 0;
    // Each of the three 0.1 s loops adds 10. One 0.3 s step must still report every loop on its
    // own, but the whole tween only once.
    linearX(t, 10, 0.1f).SetLoops(3, LoopType::Incremental).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    world.Step(0.3f);  // one frame covering all three loops
    EXPECT_FLOAT_EQ(x(), 30);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RelativeAndFromSetTheEndsAsAsked) {
    struct Case {
        const char* name;
        Tween (*make)(Transform&);
        float atStart;  // x right after creation
        float atEnd;
    };
    // All cases begin at x = 2. Plain From swaps the ends, so the given value is the start and the
    // current 2 the end; From(true) takes the value as an offset, 2 - 4 = -2. With From(1) and
    // SetRelative the end counts from the new start, 1 + 3 = 4, not from 2.
    const Case cases[] = {
        {"relative", [](Transform& t) { return DOLocalMoveX(t, 5, 1).SetRelative(); }, 2, 7},
        {"from", [](Transform& t) { return DOLocalMoveX(t, -4, 1).From(); }, -4, 2},
        {"from relative", [](Transform& t) { return DOLocalMoveX(t, -4, 1).From(true); }, -2, 2},
        {"from value", [](Transform& t) { return DOLocalMoveX(t, 9, 1).From(1.f); }, 1, 9},
        {"from value, relative end", [](Transform& t) { return DOLocalMoveX(t, 3, 1).SetRelative().From(1.f); }, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.setLocalPosition({2, 0, 0});
        c.make(t);
        // No frame has run yet: From has to move the object at once, while a plain relative tween
        // leaves it at 2.
        EXPECT_FLOAT_EQ(x(), c.atStart);
        frames(11);
        EXPECT_FLOAT_EQ(x(), c.atEnd);
    }
}

TEST_F(TweenTest, FromOnAUniformScaleAndOnARotation) {
    DOScale(t, 1, 1).From(0.3f);
    EXPECT_FLOAT_EQ(t.localScale().y, 0.3f);
    // The 90 degree turn is the start here, so the object jumps to it and turns back to the
    // identity rotation it had before the call.
    DORotate(t, {0, 90, 0}, 1).From();
    EXPECT_NEAR(Quat::Angle(t.rotation(), Quat::Euler(0, 90, 0)), 0, 1e-2f);
    frames(11);
    EXPECT_EQ(t.localScale(), Vec3::one());
    EXPECT_NEAR(Quat::Angle(t.rotation(), Quat::identity()), 0, 1e-2f);
}

TEST_F(TweenTest, EasesShapeTheProgress) {
    struct Case {
        const char* name;
        void (*ease)(Tween&);
        float atHalf;  // 0 -> 10 over 1 s
    };
    // Values at half time: OutQuad gives 1 - 0.5 * 0.5 = 0.75, InQuad 0.5 * 0.5 = 0.25, InOutSine
    // is symmetric about the middle, and the curve has a key of 0.2 right there.
    const Case cases[] = {
        {"default OutQuad", [](Tween&) {}, 7.5f},
        {"Linear", [](Tween& tw) { tw.SetEase(Ease::Linear); }, 5},
        {"InQuad", [](Tween& tw) { tw.SetEase(Ease::InQuad); }, 2.5f},
        {"InOutSine", [](Tween& tw) { tw.SetEase(Ease::InOutSine); }, 5},
        {"curve", [](Tween& tw) { tw.SetEase(AnimationCurve({{0, 0}, {0.5f, 0.2f}, {1, 1}})); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.setLocalPosition({});
        Tween tw = DOLocalMoveX(t, 10, 1);
        c.ease(tw);
        frames(5);
        EXPECT_NEAR(x(), c.atHalf, 1e-3f);
        frames(6);
        EXPECT_FLOAT_EQ(x(), 10);
    }
}

TEST_F(TweenTest, OutBackOvershootsAndSettlesOnTheEnd) {
    for (float overshoot : {1.70158f, 4.f}) {
        t.setLocalPosition({});
        DOLocalMoveX(t, 10, 1).SetEase(Ease::OutBack, overshoot);
        float peak = 0;
        // Stepping one frame at a time lets the peak be sampled on the way. With the standard back
        // formula it is about 10.99 at 0.6 s for 1.70158 and 13.75 at 0.5 s for 4.
        for (int i = 0; i < 11; ++i) {
            world.Step(0.1f);
            peak = std::max(peak, x());
        }
        EXPECT_GT(peak, 10.5f);
        EXPECT_FLOAT_EQ(x(), 10);
    }
}

TEST_F(TweenTest, PauseRestartRewindGotoAndQueries) {
    // Without auto-kill the finished tween stays active, so the same handle can still be rewound
    // and restarted below.
    Tween tw = linearX(t, 10, 1).SetAutoKill(false);
    EXPECT_FLOAT_EQ(tw.Duration(), 1);
    frames(3);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    frames(3);
    EXPECT_NEAR(x(), 3, 1e-4f);
    tw.Play();
    frames(2);
    EXPECT_NEAR(x(), 5, 1e-4f);
    // Goto leaves the tween paused unless its second argument asks it to play on.
    tw.Goto(0.8f);
    EXPECT_NEAR(x(), 8, 1e-4f);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Goto(1.f, true);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_TRUE(tw.IsActive());  // no auto-kill
    tw.Rewind();
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Restart();
    frames(4);
    EXPECT_NEAR(x(), 4, 1e-4f);
    EXPECT_TRUE(tw.IsPlaying());

    Tween forever = linearX(t, 10, 1).SetLoops(-1);
    // Duration counts all loops by default, so endless looping gives infinity; passing false asks
    // for a single loop.
    EXPECT_TRUE(std::isinf(forever.Duration()));
    EXPECT_FLOAT_EQ(forever.Duration(false), 1);
}

TEST_F(TweenTest, ToTweensAnyValueThroughGetterAndSetter) {
    float f = 0;
    int n = 0;
    Vec2 v2{};
    Color c = Color::black();
    // The getters and setters refer to these locals, which therefore have to outlive every frame
    // that is run.
    Tweens::To([&] { return f; }, [&](float v) { f = v; }, 1.f, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return n; }, [&](int v) { n = v; }, 100, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, 4}, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1).SetEase(Ease::Linear);
    std::vector<float> seen;
    DOVirtual::Float(10, 20, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    frames(5);
    EXPECT_NEAR(f, 0.5f, 1e-5f);
    EXPECT_EQ(n, 50);
    EXPECT_NEAR(v2.y, 2, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 1);
    // One value per frame and none at creation, so five frames give five entries.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen.back(), 15, 1e-4f);
}

TEST_F(TweenTest, DelayedCallRunsOnRealTimeByDefault) {
    Time::setTimeScale(0);
    int realCalls = 0, gameCalls = 0, cancelled = 0;
    // A delayed call ignores the time scale unless its third argument is false, so at scale 0 this
    // one still fires on the third frame.
    DOVirtual::DelayedCall(0.3f, [&] { ++realCalls; });
    DOVirtual::DelayedCall(0.3f, [&] { ++gameCalls; }, false);
    Tween c = DOVirtual::DelayedCall(0.3f, [&] { ++cancelled; });
    frames(2);
    c.Kill();
    frames(3);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(cancelled, 0);
    Time::setTimeScale(1);
    // No scaled time passed while the scale was 0, so the game-time call still needs its whole 0.3
    // s, three frames.
    frames(3);
    EXPECT_EQ(gameCalls, 1);
}

// Three tweens run on one position at once. Each may write only its own axis: one that wrote back
// a whole vector read at its start would undo the other two.
TEST_F(TweenTest, AxisMovesLeaveTheOtherAxesLive) {
    DOLocalMoveX(t, 10, 1);
    DOLocalMoveY(t, 4, 1);
    DOMoveZ(t, -2, 1);
    frames(11);
    EXPECT_EQ(t.localPosition(), Vec3(10, 4, -2));
}
