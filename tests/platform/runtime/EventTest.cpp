/*
 * Raises events whose handler lists change under them: handlers that add, disconnect or clear
 * while Invoke is running, one that removes itself, and one tied to a component that gets
 * destroyed. Each test counts or logs the calls over two raises, so the second raise shows what
 * the first one left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/World.h"

using namespace engine;

TEST(Event, HandlersMayAddAndRemoveDuringRaise) {
    Event<int> ev;
    std::vector<std::string> log;
    Connection b;
    ev.Add([&](int v) {
        log.push_back("a" + std::to_string(v));
        b.Disconnect();                                       // removed during the raise: not called
        ev.Add([&](int w) { log.push_back("late" + std::to_string(w)); });  // added: not called this raise
    });
    b = ev.Add([&](int v) { log.push_back("b" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    log.clear();
    // The handler added by raise 1 runs now, while the one added during raise 2 waits for a third.
    // Disconnecting b a second time changes nothing.
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "late2"}));
}

TEST(Event, OnceKeyRemovalAndSelfRemoval) {
    Event<> ev;
    int once = 0, keyed = 0, self = 0;
    ev.AddOnce([&] { ++once; });
    int key = 0;
    ev.Add([&] { ++keyed; }, &key);
    Connection c;
    c = ev.Add([&] { ++self; c.Disconnect(); });
    ev.Invoke();
    ev.Remove(&key);
    ev.Invoke();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(self, 1);
    EXPECT_TRUE(ev.empty());
}

TEST(Event, OwnedHandlersAreCutWhenTheOwnerIsDestroyed) {
    World world;
    Event<> ev;
    int calls = 0;
    auto* owner = world.CreateObject("o")->AddComponent<Component>();
    owner->Listen(ev, [&] { ++calls; });
    ev.Invoke();
    Destroy(&owner->gameObject());
    // Destroy only marks the object; the owner and its handler go when this frame ends.
    world.Step(0.01f);
    ev.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.Count(), 0u);
}

TEST(Event, ClearingInsideARaiseIsSafe) {
    Event<> ev;
    int n = 0;
    ev.Add([&] { ++n; ev.Clear(); });
    ev.Add([&] { ++n; });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(n, 1);
}
