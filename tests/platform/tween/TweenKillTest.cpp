/*
 * Checks the ways a tween can end or be held: killed by handle, target or id, completed early,
 * dropped with its target or linked object, restarted from its own callback, or paused. Counters
 * in the callbacks tell a completion from a kill, and the position shows where the motion stopped.
 * Several tests kill or start tweens from inside callbacks, while the world is still going through
 * its tweens, and so fix what happens within one frame.
 */
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace tweentest;

namespace {
struct Calls {
    int complete = 0, kill = 0;
};

// Moves x from its current value to 10 in 1 s at an even pace, so from 0 each frame of 0.1 s adds
// 1. The callbacks hold calls by reference, so it must outlive the tween.
Tween watched(Transform& t, Calls& calls) {
    return DOLocalMoveX(t, 10, 1)
        .SetEase(Ease::Linear)
        .OnComplete([&calls] { ++calls.complete; })
        .OnKill([&calls] { ++calls.kill; });
}
}  // namespace

TEST_F(TweenTest, EveryKillPathCompletesOnlyWhenAsked) {
    // Only the address is used, as an id. Being static, it can be named in the lambdas below
    // without a capture.
    static int lockObject;
    struct Case {
        const char* name;
        std::function<void(Tween&)> setId;
        std::function<void(Tween&, Transform&, bool)> kill;
    };
    // Apart from the handle, each way of killing returns how many tweens it hit. The "all" case
    // expects exactly 1, so it also relies on the earlier cases having left no tween alive.
    const Case cases[] = {
        {"handle", nullptr, [](Tween& tw, Transform&, bool c) { tw.Kill(c); }},
        {"target", nullptr, [](Tween&, Transform& t, bool c) { EXPECT_EQ(Tweens::Kill(&t, c), 1); }},
        {"int id", [](Tween& tw) { tw.SetId(7); }, [](Tween&, Transform&, bool c) { EXPECT_EQ(Tweens::KillById(7, c), 1); }},
        {"text id", [](Tween& tw) { tw.SetId("zoom"); },
         [](Tween&, Transform&, bool c) { EXPECT_EQ(Tweens::KillById(std::string("zoom"), c), 1); }},
        {"pointer id", [](Tween& tw) { tw.SetId(&lockObject); },
         [](Tween&, Transform&, bool c) { EXPECT_EQ(Tweens::KillById(&lockObject, c), 1); }},
        {"all", nullptr, [](Tween&, Transform&, bool c) { EXPECT_EQ(Tweens::KillAll(c), 1); }},
    };
    for (const Case& k : cases)
        for (bool complete : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.name << (complete ? ", completing" : ""));
            t.setLocalPosition({});
            Calls calls;
            Tween tw = watched(t, calls);
            // Cases that need no id leave this function empty, and calling an empty std::function
            // would throw.
            if (k.setId) k.setId(tw);
            frames(3);
            k.kill(tw, t, complete);
            EXPECT_FALSE(tw.IsActive());
            EXPECT_FALSE(Tweens::IsTweening(&t));
            EXPECT_EQ(calls.complete, complete ? 1 : 0);
            EXPECT_EQ(calls.kill, 1);
            frames(3);  // dead: no more moves
            // A completing kill jumps to 10 first, while a plain kill leaves x at 3, where three
            // frames had brought it.
            EXPECT_NEAR(x(), complete ? 10.f : 3.f, 1e-4f);
        }
}

TEST_F(TweenTest, IdsOfDifferentKindsDoNotMatch) {
    static int lockObject;
    DOLocalMoveX(t, 1, 1).SetId(3);
    DOLocalMoveY(t, 1, 1).SetId("3");
    DOLocalMoveZ(t, 1, 1).SetId(&lockObject);
    EXPECT_EQ(Tweens::KillById(4), 0);
    // An empty id matches nothing; it does not act as a wildcard.
    EXPECT_EQ(Tweens::KillById(TweenId()), 0);
    // The number 3 and the text "3" are separate ids, so killing by the number below must leave
    // the text one running.
    EXPECT_TRUE(Tweens::IsTweeningId("3"));
    EXPECT_EQ(Tweens::KillById(3), 1);
    EXPECT_TRUE(Tweens::IsTweeningId("3"));
    EXPECT_EQ(Tweens::KillById("3"), 1);
    EXPECT_EQ(Tweens::KillById(&lockObject), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndRunsOnCompleteAndAutoKills) {
    Calls calls;
    int starts = 0;
    // Complete() skips the 5 s delay that is still pending, yet OnStart must run before the tween
    // is finished.
    Tween tw = watched(t, calls).SetDelay(5).OnStart([&] { ++starts; });
    tw.Complete();
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.kill, 1);
    EXPECT_FALSE(tw.IsActive());

    // Without auto-kill it stays, complete, and completing again runs nothing.
    Tween kept = watched(t, calls).SetAutoKill(false);
    EXPECT_EQ(Tweens::Complete(&t), 1);
    EXPECT_TRUE(kept.IsComplete());
    kept.Complete();
    // One completion came from the first tween and one from this one; the repeated Complete() adds
    // none.
    EXPECT_EQ(calls.complete, 2);

    // Endless loops cannot complete; Kill(true) then only kills.
    Calls endless;
    Tween forever = watched(t, endless).SetLoops(-1);
    frames(2);
    // A tween with endless loops has no end to jump to, so it stays active.
    forever.Complete();
    EXPECT_TRUE(forever.IsActive());
    forever.Kill(true);
    EXPECT_EQ(endless.complete, 0);
    EXPECT_EQ(endless.kill, 1);
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensSilently) {
    Calls calls;
    Tween tw = watched(t, calls);
    Tween scale = DOScale(t, 2, 1).OnComplete([&] { ++calls.complete; });
    frames(2);
    Destroy(*go);
    frames(1);  // destroyed at the end of the frame; its tweens die at the next step
    frames(1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(calls.complete, 0);
    // Unlike an explicit Kill, losing the target does not run OnKill, so a callback cannot reach
    // into an object that is gone.
    EXPECT_EQ(calls.kill, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The dead handles still take calls.
    tw.SetEase(Ease::InBack).SetLoops(3).OnComplete([] {}).Kill(true);
    tw.Restart();
    // A dead handle reads as 0, and Restart does not bring the tween back.
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0);
    EXPECT_FLOAT_EQ(tw.Duration(), 0);
}

TEST_F(TweenTest, ALinkedObjectEndsTheTweenToo) {
    float value = 0;
    auto* owner = world.CreateObject("owner")->AddComponent<Component>();
    int completes = 0;
    // This tween works through a getter and a setter and has no target object that could end it.
    // SetLink ties its life to the component instead.
    Tween tw = DOFloat([&] { return value; }, [&](float v) { value = v; }, 1, 1)
                   .SetLink(owner)
                   .OnComplete([&] { ++completes; });
    frames(2);
    Destroy(owner);
    frames(2);
    // Sampled two frames after the destruction, when the tween must have stopped; ten more frames
    // may not change it.
    float frozen = value;
    frames(10);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensDuringTheUpdate) {
    Transform& other = world.CreateObject("other")->transform();
    Transform& third = world.CreateObject("third")->transform();
    // A tween that kills itself from its own update: it stops there, OnKill once, no OnComplete.
    int selfKills = 0, updatesAfterSelfKill = 0, selfCompletes = 0;
    bool killedSelf = false;
    // Declared before it is assigned so that the callbacks can capture the handle by reference and
    // see the tween once it exists.
    Tween self;
    self = DOLocalMoveY(t, 10, 1).SetEase(Ease::Linear).OnKill([&] { ++selfKills; }).OnComplete([&] { ++selfCompletes; });
    self.OnUpdate([&] {
        if (killedSelf) ++updatesAfterSelfKill;
        // Elapsed time first passes 0.25 s in frame 3, so y stops at 3. The flag is set before the
        // kill, so any later update would be counted.
        if (self.Elapsed() > 0.25f) {
            killedSelf = true;
            self.Kill();
        }
    });
    // A tween that kills one further down the list, in the same pass.
    Tween victim;
    // Created before the victim, so it is updated earlier in the same pass. Its threshold of 0.15
    // s is passed in frame 2.
    Tween killer = DOLocalMoveZ(third, 10, 1);
    killer.OnUpdate([&] {
        if (killer.Elapsed() > 0.15f) victim.Kill();
    });
    victim = DOLocalMoveX(other, 10, 1).SetEase(Ease::Linear);
    // A finished tween starts the next one (first moving in the next frame) and kills a whole target's
    // tweens, one that already ran in this pass included.
    Tween next;
    // Lasts 0.2 s and so completes in frame 2, after the killer has already had its turn in that
    // pass.
    DOLocalMoveY(other, 1, 0.2f).OnComplete([&] {
        next = DOLocalMoveZ(other, 5, 0.2f).SetEase(Ease::Linear);
        Tweens::Kill(&third);
    });
    frames(2);
    // The victim moved in frame 1 only, which at 1 unit a frame gives x = 1.
    EXPECT_NEAR(other.localPosition().x, 1, 1e-4f);  // killed in frame 2 before its own step
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(killer.IsActive());
    EXPECT_TRUE(next.IsActive());
    EXPECT_FLOAT_EQ(other.localPosition().z, 0);
    frames(1);
    // One frame of 0.1 s is half of the new tween's 0.2 s, so z is half of 5.
    EXPECT_NEAR(other.localPosition().z, 2.5f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 3, 1e-4f);
    EXPECT_FALSE(self.IsActive());
    frames(10);
    EXPECT_NEAR(t.localPosition().y, 3, 1e-4f);
    EXPECT_EQ(selfKills, 1);
    EXPECT_EQ(selfCompletes, 0);
    EXPECT_EQ(updatesAfterSelfKill, 0);
}

TEST_F(TweenTest, OnCompleteMayRestartItsOwnTween) {
    int completes = 0;
    Tween tw;
    tw = DOLocalMoveX(t, 10, 0.3f).SetEase(Ease::Linear).OnComplete([&] {
        // Restarts after the first and second completion and lets the third end the tween.
        if (++completes < 3) tw.Restart();
    });
    frames(3);
    EXPECT_TRUE(tw.IsActive());  // restarted instead of auto-killed
    // Restart has already put the object back at its start value, within the frame that completed
    // the run.
    EXPECT_FLOAT_EQ(x(), 0);
    frames(6);
    // Three runs of three frames each make the nine frames stepped in total.
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FLOAT_EQ(x(), 10);
}

TEST_F(TweenTest, PauseAndPlayByTargetAndPlayingQueries) {
    DOLocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    frames(2);
    EXPECT_EQ(Tweens::Pause(&t), 1);
    EXPECT_TRUE(Tweens::IsTweening(&t));
    // The second argument counts only tweens that are playing, so a paused one is still known but
    // not reported.
    EXPECT_FALSE(Tweens::IsTweening(&t, true));
    frames(2);
    EXPECT_NEAR(x(), 2, 1e-4f);
    Tweens::Play(&t);
    frames(2);
    // Play goes on from where the pause left off: 2 plus two more frames, with the paused time not
    // made up.
    EXPECT_NEAR(x(), 4, 1e-4f);
}
