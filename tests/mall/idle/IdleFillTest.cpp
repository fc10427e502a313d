// The idle box's cash rules as tables: offline filling (cap, rate, 100 s and 1000 s, a clock set back),
// filling in play, collecting and the impulse a collection gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mall/idle/IdleFill.h"

namespace {

TEST(IdleFill, Offline) {
    const double nan = std::nan("");
    struct Case { float held; double elapsed; float rate; int cap; float expected; } cases[] = {
        {0, 100, 2, 300, 200},     {0, 1000, 2, 300, 300}, {50, 100, 1, 300, 150},
        {100, -20, 2, 300, 60},    // clock set back: drained by rate × difference
        {100, -500, 2, 300, -900}, // ... below zero
        {100, nan, 2, 300, 100},   {100, 100, -2, 300, 100}, {0, 1e12, 2, 300, 300},
        {0, -1.8e9, 2, 300, -3.6e9f},                            // a clock back at 1970
        {0, -1e300, 2, 300, std::numeric_limits<float>::lowest()}, // stops at the float range, not at -inf
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(idle_fill::Offline(c.held, c.elapsed, c.rate, c.cap), c.expected)
            << "held " << c.held << " elapsed " << c.elapsed << " rate " << c.rate;
}

TEST(IdleFill, InPlayFillsToTheCapIn120Seconds) {
    EXPECT_FLOAT_EQ(idle_fill::InPlay(0, 1, 300), 2.5f);
    float box = 0;
    for (int i = 0; i < 120 * 60; ++i) box = idle_fill::InPlay(box, 1.f / 60.f, 300);
    EXPECT_NEAR(box, 300, 0.01f);
    EXPECT_FLOAT_EQ(idle_fill::InPlay(300, 1, 300), 300);
    EXPECT_FLOAT_EQ(idle_fill::InPlay(450, 1, 300), 300);  // the cap came down
}

// Whatever the box holds, ceil of it is taken out; only a positive amount is paid. A drained box is
// thereby left with a fraction at most below zero.
TEST(IdleFill, CollectTakesTheCeilingAndPaysItOnlyWhenPositive) {
    const float nan = std::nanf("");
    struct Case { float held; int paid; float left; } cases[] = {
        {10.2f, 11, 10.2f - 11}, {149, 149, 0},     {0, 0, 0},       {-0.8f, 0, -0.8f}, {-500, 0, 0},
        {-7199.033f, 0, -7199.033f + 7199}, {-3.4e38f, 0, 0}, {nan, 0, 0},
        {3e9f, std::numeric_limits<int>::max(), 3e9f - 2147483647.f},  // above the int range: pays its top
    };
    for (const Case& c : cases) {
        float box = c.held;
        EXPECT_EQ(idle_fill::Collect(box), c.paid) << c.held;
        EXPECT_NEAR(box, c.left, 1e-4f) << c.held;
    }
}

TEST(IdleFill, AmountIsTheCeilingSaturated) {
    struct Case { float held; int amount; } cases[] = {
        {10.2f, 11}, {-0.8f, 0}, {-7199.033f, -7199}, {-3.4e38f, std::numeric_limits<int>::min()},
        {3.4e38f, std::numeric_limits<int>::max()}, {std::nanf(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(idle_fill::Amount(c.held), c.amount) << c.held;
}

TEST(IdleFill, CapAndStoredValues) {
    EXPECT_EQ(idle_fill::Cap(1.5f, 300), 450);
    EXPECT_EQ(idle_fill::Cap(1.15f, 300), 345) << "the single-precision product (a double one is 344.99…)";
    EXPECT_EQ(idle_fill::Cap(0.7f, 1000), 700);
    EXPECT_EQ(idle_fill::Cap(std::nanf(""), 300), 300);
    EXPECT_EQ(idle_fill::Cap(-1, 300), 0);
    EXPECT_EQ(idle_fill::Cap(1e30f, 300), std::numeric_limits<int>::max());
    EXPECT_EQ(idle_fill::Stored(std::nanf("")), 0.f);
    EXPECT_EQ(idle_fill::Stored(std::numeric_limits<float>::infinity()), 0.f);
    EXPECT_EQ(idle_fill::Stored(12.5f), 12.5f);
}

TEST(IdleFill, HapticByAmount) {
    using engine::HapticImpulse;
    struct Case { int amount; bool any; HapticImpulse impulse; } cases[] = {
        {1, true, HapticImpulse::Light},    {149, true, HapticImpulse::Light},   {150, false, {}},
        {249, false, {}},                   {250, true, HapticImpulse::Medium}, {499, true, HapticImpulse::Medium},
        {500, true, HapticImpulse::Success},
    };
    for (const Case& c : cases) {
        HapticImpulse got{};
        EXPECT_EQ(idle_fill::HapticFor(c.amount, got), c.any) << c.amount;
        if (c.any) {
            EXPECT_EQ(got, c.impulse) << c.amount;
        }
    }
}

}  // namespace
