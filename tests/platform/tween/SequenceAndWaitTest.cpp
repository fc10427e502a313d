/*
 * Checks that a sequence plays tweens, intervals and callbacks along one timeline and owns the
 * tweens placed in it, and that a routine awaiting a tween resumes when that tween ends or is
 * killed. Time moves only when a test steps the world, by 0.1 s a frame, so each expected value
 * can be read off the timeline. The routine tests compare frame numbers, which also show whether a
 * resume came in the same frame or a later one.
 */
#include <vector>

#include "TweenFixture.h"
#include "platform/runtime/Log.h"

using namespace tweentest;

namespace {
// Two moves with a wait and a callback between them; a scale joins the first move.
struct TwoMoves {
    int rings = 0, completes = 0;
    Sequence seq;

    // The timeline is: first move and scale 0 to 1 s, interval to 1.5 s, callback at 1.5 s, second
    // move to 2.5 s. The callbacks capture this, so the object must stay where it is for as long
    // as the sequence can run.
    explicit TwoMoves(Transform& t) {
        seq = Tweens::Sequence();
        seq.Append(DOLocalMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear))
            .Join(DOScale(t, 3, 1).SetEase(Ease::Linear))
            .AppendInterval(0.5f)
            .AppendCallback([this] { ++rings; })
            .Append(DOLocalMove(t, {10, 5, 0}, 1).SetEase(Ease::Linear));
        seq.OnComplete([this] { ++completes; });
    }
};
}  // namespace

TEST_F(TweenTest, SequencePlaysMovesIntervalAndCallbackInOrder) {
    TwoMoves s(t);
    EXPECT_FLOAT_EQ(s.seq.Duration(), 2.5f);
    frames(5);
    // At 0.5 s the move is half way to 10 and the joined scale half way from 1 to 3.
    EXPECT_NEAR(x(), 5, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 2, 1e-4f);
    frames(7);  // 1.2 s: in the interval
    EXPECT_EQ(t.localPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(s.rings, 0);
    frames(4);  // 1.6 s: the second move started from where the first ended
    EXPECT_EQ(s.rings, 1);
    EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(x(), 10);
    // This reaches 2.6 s, past the end at 2.5 s, so the sequence completes and is killed
    // automatically.
    frames(10);
    EXPECT_EQ(t.localPosition(), Vec3(10, 5, 0));
    EXPECT_EQ(s.rings, 1);
    EXPECT_EQ(s.completes, 1);
    EXPECT_FALSE(s.seq.IsActive());
}

TEST_F(TweenTest, SequenceLoopsRestartItsTweensAndCallbacks) {
    TwoMoves s(t);
    s.seq.SetLoops(2);
    frames(30);  // 3.0 s: half way through the first move of the second loop
    EXPECT_NEAR(x(), 5, 1e-4f);
    // The second loop has put y back to 0, although the first loop ended at 5.
    EXPECT_FLOAT_EQ(t.localPosition().y, 0);
    EXPECT_EQ(s.rings, 1);
    // 50 frames make 5.0 s, exactly two loops of 2.5 s. The callback ran once in each loop,
    // OnComplete only after the last.
    frames(20);
    EXPECT_EQ(s.rings, 2);
    EXPECT_EQ(s.completes, 1);
    EXPECT_EQ(t.localPosition(), Vec3(10, 5, 0));
}

TEST_F(TweenTest, SequenceOwnsItsTweensAndKillsThemWithIt) {
    Tween move = DOLocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    Sequence seq = Tweens::Sequence();
    // The insert places the move at 0.5 to 1.5 s, then the prepended interval shifts it to 1 to 2
    // s. That gives the duration of 2, and x = 5 at 1.5 s.
    seq.Insert(0.5f, move).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    move.Kill();  // a tween inside a sequence is moved by the sequence only
    move.Pause();
    EXPECT_TRUE(move.IsActive());
    // A tween held by a sequence is not reported for its target.
    EXPECT_FALSE(Tweens::IsTweening(&t));
    frames(15);
    EXPECT_NEAR(x(), 5, 1e-4f);
    seq.Kill();
    EXPECT_FALSE(move.IsActive());
    frames(5);
    EXPECT_NEAR(x(), 5, 1e-4f);
    // A tween that is already running cannot join.
    Tween running = DOLocalMoveY(t, 1, 1);
    // One step makes the tween running; the move above could join because it had not been stepped
    // yet.
    frames(1);
    Sequence late = Tweens::Sequence();
    // The capture has to exist before Append, which logs the refusal; the duration of 0 then shows
    // that nothing was added.
    LogCapture log;
    late.Append(running);
    EXPECT_FLOAT_EQ(late.Duration(), 0);
    EXPECT_TRUE(log.containsSubstring("join a sequence"));
}

TEST_F(TweenTest, SequenceCompleteRunsEverythingLeft) {
    TwoMoves s(t);
    frames(2);
    // Completing at 0.2 s must still run the callback due at 1.5 s, and run it once.
    s.seq.Complete();
    EXPECT_EQ(t.localPosition(), Vec3(10, 5, 0));
    EXPECT_EQ(t.localScale(), Vec3(3, 3, 3));
    EXPECT_EQ(s.rings, 1);
    EXPECT_EQ(s.completes, 1);
    EXPECT_FALSE(s.seq.IsActive());
}

namespace {
// Records the frame in which each awaiting routine goes on, by either form of the wait. The tween
// handle is passed by value, so the coroutine keeps its own copy while suspended.
struct Waiter : Component {
    std::vector<int> resumedAt;
    Routine Wait(Tween tw) {
        co_await WaitForTween(tw);
        resumedAt.push_back(Time::frameCount());
    }
    Routine WaitMember(Tween tw) {
        co_await tw.WaitForCompletion();
        resumedAt.push_back(Time::frameCount());
    }
};
}  // namespace

TEST_F(TweenTest, ARoutineAwaitingATweenResumesTheFrameItEnds) {
    auto* w = go->AddComponent<Waiter>();
    int endedAt = 0;
    Tween tw = DOLocalMoveX(t, 10, 0.3f).OnComplete([&] { endedAt = Time::frameCount(); });
    w->StartRoutine(w->Wait(tw));
    frames(2);
    EXPECT_TRUE(w->resumedAt.empty());
    frames(1);
    EXPECT_EQ(endedAt, 3);
    EXPECT_EQ(w->resumedAt, (std::vector<int>{3}));

    // Unscaled and frozen game time; the member form; a tween already gone goes on at once.
    Time::setTimeScale(0);
    // SetUpdate(true) makes the tween ignore the time scale of 0, so its 0.2 s pass in frames 4
    // and 5.
    Tween fade = DOLocalMoveY(t, 1, 0.2f).SetUpdate(true);
    w->StartRoutine(w->WaitMember(fade));
    frames(2);
    EXPECT_EQ(w->resumedAt, (std::vector<int>{3, 5}));
    // The tween is already gone, so the routine runs to its end inside StartRoutine and records
    // frame 5 again without a step.
    w->StartRoutine(w->Wait(fade));
    EXPECT_EQ(w->resumedAt, (std::vector<int>{3, 5, 5}));
}

TEST_F(TweenTest, TheWaitEndsWhenTheTweenIsKilled) {
    auto* w = go->AddComponent<Waiter>();
    Tween forever = DOLocalMoveX(t, 10, 1).SetLoops(-1);
    Tween killedInUpdate = DOLocalMoveY(t, 10, 1);
    // The callback holds the handle by reference and kills the tween from inside its own update;
    // the waiting routine still resumes in that same frame 2.
    killedInUpdate.OnUpdate([&] {
        if (Time::frameCount() == 2) killedInUpdate.Kill();
    });
    w->StartRoutine(w->Wait(killedInUpdate));
    w->StartRoutine(w->Wait(forever));
    frames(3);
    EXPECT_EQ(w->resumedAt, (std::vector<int>{2}));
    // A kill between frames does not resume the routine on the spot, which would record 3; it goes
    // on during the next step, frame 4.
    forever.Kill();
    frames(1);
    EXPECT_EQ(w->resumedAt, (std::vector<int>{2, 4}));
}
