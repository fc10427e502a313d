/*
 * Steps a world through one second in 100 frames of 0.01 and checks that delayed calls and fixed
 * steps follow the scaled game time, while the unscaled clocks ignore the scale.
 */
#include <gtest/gtest.h>

#include "platform/runtime/World.h"

using namespace engine;

TEST(Invoke, DelayedAndRepeatingCallsFollowGameTime) {
    World world;
    auto* c = world.CreateObject("c")->AddComponent<Component>();
    int once = 0, repeat = 0;
    c->Invoke(0.1f, [&] { ++once; });
    c->InvokeRepeating(0.0f, 0.25f, [&] { ++repeat; });
    world.Run(1.0f, 0.01f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 4);  // at 0.01 (first frame), 0.26, 0.51, 0.76
    c->CancelInvoke();
    EXPECT_FALSE(c->IsInvoking());
    Time::setTimeScale(0);
    // At scale 0 game time stands still, so this call stays pending for all 100 frames.
    c->Invoke(0.1f, [&] { ++once; });
    world.Run(1.0f, 0.01f);
    EXPECT_EQ(once, 1);
}

TEST(Time, ScaledUnscaledAndFixedSteps) {
    World world;
    struct Fixed : Component {
        int n = 0;
        void FixedUpdate() override { ++n; EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f); }
    };
    auto* f = world.CreateObject("f")->AddComponent<Fixed>();
    Time::setTimeScale(0.5f);
    world.Run(1.0f, 0.01f);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4f);
    // Half speed makes 0.5 s of game time, and 0.5 / 0.02 = 25 fixed steps.
    EXPECT_EQ(f->n, 25);
    EXPECT_EQ(Time::frameCount(), 100);
}
