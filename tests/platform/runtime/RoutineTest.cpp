/*
 * Runs coroutines on a component and lets each push numbers into marks as it passes a point, so a
 * test can read off which waits have ended after a given number of frames. StartRoutine runs the
 * body at once up to its first wait, and the world's Step resumes it from there. The tests cover
 * waits on game time, real time, frames and conditions, nesting, and the ways a routine is
 * stopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/World.h"

using namespace engine;

namespace {
struct Runner : Component {
    // Apart from Frames, which pushes frame counts, the routines push fixed numbers of their own,
    // so the contents show both which points were passed and in what order.
    std::vector<int> marks;
    bool flag = false;
    RoutineHandle self;

    Routine Seconds(float s) {
        marks.push_back(1);
        co_await WaitForSeconds(s);
        marks.push_back(2);
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back(3);
    }
    Routine Frames() {
        co_await NextFrame();
        // Started before the first frame of a new world, the two waits end in frames 1 and 2,
        // which gives the marks 1 and 2.
        marks.push_back(Time::frameCount());
        co_await NextFrame();
        marks.push_back(Time::frameCount());
    }
    Routine Until() {
        // The condition is asked again as frames run: a flag set between two steps ends the wait
        // in the next one.
        co_await WaitUntil([this] { return flag; });
        marks.push_back(4);
    }
    Routine Child() {
        co_await WaitForSeconds(0.05f);
        marks.push_back(10);
    }
    Routine Parent() {
        marks.push_back(9);
        // The nested routine has to finish first, so 11 is marked only after Child has waited its
        // 0.05 s and marked 10.
        co_await Child();
        marks.push_back(11);
    }
    Routine StopsItselfBeforeNesting() {
        co_await NextFrame();
        StopRoutine(self);
        co_await Child();  // its next wait: the routine ends here, and the nested one with it
        marks.push_back(12);
    }
    Routine StopsItself() {
        co_await NextFrame();  // `self` is set once StartRoutine has returned
        marks.push_back(20);
        StopRoutine(self);
        marks.push_back(21);  // runs on to its next wait
        co_await NextFrame();
        marks.push_back(22);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Must stay below world: members are initialised in order of declaration, and this one is
    // created in that world.
    Runner* r = world.CreateObject("r")->AddComponent<Runner>();
    void frames(int n, float dt = 0.01f) { for (int i = 0; i < n; ++i) world.Step(dt); }
};
}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenWaitsGameSeconds) {
    r->StartRoutine(r->Seconds(0.1f));
    EXPECT_EQ(r->marks, (std::vector<int>{1}));
    frames(5);
    EXPECT_EQ(r->marks, (std::vector<int>{1}));
    // 5 + 6 frames make 0.11 s, past the wait of 0.1 s; the first 5 made only 0.05 s.
    frames(6);
    EXPECT_EQ(r->marks, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealtime) {
    Time::setTimeScale(0);
    r->StartRoutine(r->Seconds(0.05f));
    r->StartRoutine(r->Realtime(0.05f));
    // Ten frames bring 0.1 s of real time but no game time, so only the realtime wait of 0.05 s
    // ends.
    frames(10);
    EXPECT_EQ(r->marks, (std::vector<int>{1, 3}));
    Time::setTimeScale(1);
    frames(10);
    EXPECT_EQ(r->marks, (std::vector<int>{1, 3, 2}));
}

TEST_F(RoutineTest, NextFrameUntilAndNested) {
    r->StartRoutine(r->Frames());
    frames(2);
    EXPECT_EQ(r->marks, (std::vector<int>{1, 2}));
    r->marks.clear();
    r->StartRoutine(r->Until());
    frames(3);
    EXPECT_TRUE(r->marks.empty());
    r->flag = true;
    frames(1);
    EXPECT_EQ(r->marks, (std::vector<int>{4}));
    r->marks.clear();
    r->StartRoutine(r->Parent());
    frames(10);
    EXPECT_EQ(r->marks, (std::vector<int>{9, 10, 11}));
}

TEST_F(RoutineTest, EveryWayOfStopping) {
    struct Case { const char* name; std::function<void(Runner&, RoutineHandle&)> stop; };
    const Case cases[] = {
        {"handle", [](Runner& x, RoutineHandle& h) { x.StopRoutine(h); }},
        {"all", [](Runner& x, RoutineHandle&) { x.StopAllRoutines(); }},
        {"deactivate", [](Runner& x, RoutineHandle&) { x.gameObject().SetActive(false); }},
        {"destroy", [](Runner& x, RoutineHandle&) { Destroy(&x); }},
    };
    for (auto& c : cases) {
        World w;
        Runner* x = w.CreateObject("x")->AddComponent<Runner>();
        RoutineHandle h = x->StartRoutine(x->Seconds(0.05f));
        ASSERT_TRUE(h.running()) << c.name;
        c.stop(*x, h);
        // 0.1 s is twice the wait, so a routine that survived its stop would have finished and
        // marked 2.
        for (int i = 0; i < 10; ++i) w.Step(0.01f);
        EXPECT_FALSE(h.running()) << c.name;
        // A destroyed component is gone after the first step, so x must not be read in that case;
        // the handle can still be asked.
        if (c.name != std::string("destroy")) {
            EXPECT_EQ(x->marks, (std::vector<int>{1})) << c.name;
        }
    }
    r->self = r->StartRoutine(r->StopsItself());
    frames(3);
    EXPECT_EQ(r->marks, (std::vector<int>{20, 21}));
    EXPECT_FALSE(r->self.running());
}

TEST_F(RoutineTest, StoppingARoutineStopsTheRoutineItWaitsOn) {
    RoutineHandle h = r->StartRoutine(r->Parent());
    frames(1);
    // Parent is suspended inside Child here. Stopping only the outer routine would let Child go on
    // to mark 10 and keep the count above 0.
    r->StopRoutine(h);
    frames(10);
    EXPECT_EQ(r->marks, (std::vector<int>{9}));
    EXPECT_EQ(world.routineCount(), 0u);

    r->marks.clear();
    r->self = r->StartRoutine(r->StopsItselfBeforeNesting());
    frames(10);
    // Neither 10 nor 12 appears: the nested routine and the rest of the outer one both end before
    // their marks.
    EXPECT_TRUE(r->marks.empty());
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesDeactivatingTheObjectStopsThem) {
    // The engine's usual rule: routines belong to the object's activity, not the component's enabled flag
    // (game code that must stop them when disabled does it in its OnDisable).
    RoutineHandle h = r->StartRoutine(r->Seconds(0.05f));
    r->setEnabled(false);
    RoutineHandle late = r->StartRoutine(r->Realtime(0.05f));  // a disabled component may start one too
    ASSERT_TRUE(late.running());
    frames(10);
    EXPECT_EQ(r->marks, (std::vector<int>{1, 2, 3}));
    r->marks.clear();
    h = r->StartRoutine(r->Seconds(0.05f));
    r->gameObject().SetActive(false);
    EXPECT_FALSE(h.running());
    r->gameObject().SetActive(true);
    // Activating the object again does not revive the stopped routine: the only mark is the 1 from
    // its start.
    frames(10);
    EXPECT_EQ(r->marks, (std::vector<int>{1}));
}
