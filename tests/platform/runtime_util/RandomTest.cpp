/*
 * Pins the engine's random source: the raw 32-bit generator, its mapping onto int and float
 * ranges, the geometric draws, the shuffle, and the separately seeded SystemRandom. The static
 * Random functions share one stream, so each test that uses them sets the state first, and its
 * results depend on which draws follow and in what order. Bounds are checked both by thousands of
 * draws and by loading a state whose next output is known to be the highest or the lowest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "platform/runtime/Random.h"

using namespace engine;

namespace {
// xoshiro128**'s first output from this state is 0xFFFFFFFF (s[1] solves rotl(s1 * 5, 7) * 9 == ~0).
constexpr Xoshiro128::State kTopState{{1, 0x831C71C7u, 3, 4}};
}  // namespace

TEST(Random, GeneratorMatchesTheReferenceAlgorithm) {
    // Outputs of the published xoshiro128** for the state {1, 2, 3, 4}.
    Xoshiro128 gen(Xoshiro128::State{{1, 2, 3, 4}});
    // The output is rotl(s[1] * 5, 7) * 9: with s[1] = 2 that is 10, rotated to 1280, times 9 =
    // 11520. The step then leaves s[1] = 2 ^ (3 ^ 1) = 0, which is why the second output is 0.
    EXPECT_EQ(gen.Next(), 11520u);
    EXPECT_EQ(gen.Next(), 0u);
    EXPECT_EQ(gen.Next(), 5927040u);
    EXPECT_EQ(Xoshiro128(kTopState).Next(), 0xFFFFFFFFu);
}

TEST(Random, OneSeedGivesOnePinnedSequence) {
    Random::InitState(42);
    std::array<int, 5> got{};
    for (int& v : got) v = Random::Range(0, 100);
    // Literal values also catch a change in seeding or range mapping, which comparing two runs of
    // the same seed would miss.
    EXPECT_EQ(got, (std::array<int, 5>{41, 96, 0, 53, 65}));

    // Every call draws from the same stream: restoring the state replays all of them.
    Random::InitState(7);
    Random::State start = Random::state();
    // Elements of a braced list are evaluated left to right, so the draws happen in the same order
    // on each call. As function arguments their order would be unspecified.
    auto draw = [] {
        return std::vector<float>{Random::value(), Random::Range(-5.f, 5.f), Random::insideUnitCircle().x,
                                  Random::onUnitSphere().y, Random::rotationUniform().w,
                                  static_cast<float>(Random::Range(0, 1000))};
    };
    std::vector<float> first = draw();
    Random::setState(start);
    EXPECT_EQ(draw(), first);
    Random::InitState(8);
    EXPECT_NE(draw(), first);
}

TEST(Random, IntRangeExcludesTheTopAndFloatRangeIncludesIt) {
    Random::InitState(1);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5) << "reversed int bounds give min";
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        // Adding 3 moves the values -3..2 onto the indices 0..5.
        ++counts[static_cast<size_t>(v + 3)];
        // The span from INT_MIN to INT_MAX does not fit in an int, so a range computed with a
        // signed subtraction would overflow here.
        int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        // Reversed float bounds still cover the interval between them, unlike reversed int bounds,
        // which collapse to min.
        float f = Random::Range(2.f, -2.f);
        ASSERT_GE(f, -2.f);
        ASSERT_LE(f, 2.f);
        float mixed = Random::Range(0, 2.5f);
        ASSERT_GE(mixed, 0.f);
        ASSERT_LE(mixed, 2.5f);
    }
    // 60000 draws over 6 values give 10000 each on average with a standard deviation of about 91,
    // so 500 leaves a wide margin.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500) << "each value about equally often";

    // The generator's top output reaches the top of the float range exactly; zero reaches the bottom.
    Random::setState(kTopState);
    EXPECT_EQ(Random::value(), 1.f);
    // The state is loaded again because the value() call above has already advanced it.
    Random::setState(kTopState);
    EXPECT_EQ(Random::Range(-1.5f, 7.25f), 7.25f);
    // With s[1] = 0 the output formula gives 0 whatever the other words are.
    Random::setState(Xoshiro128::State{{1, 0, 3, 4}});
    EXPECT_EQ(Random::Range(-1.5f, 7.25f), -1.5f);
    // The chance draw stops short of 1 where value() reaches it.
    Random::setState(kTopState);
    EXPECT_LT(Random::valueBelowOne(), 1.f);
}

TEST(Random, GeometricDrawsStayOnTheirShapes) {
    Random::InitState(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.f, 1e-5f);
        Quat q = Random::rotationUniform();
        // The dot product of a quaternion with itself is its squared length, so 1 means a valid
        // rotation.
        ASSERT_NEAR(Quat::Dot(q, q), 1.f, 1e-5f);
    }
}

TEST(Random, ShuffleReordersInPlaceAndKeepsEveryElement) {
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    items[3] = items[4] = 7;  // duplicates must survive too
    std::vector<int> original = items;

    Random::InitState(11);
    Random::Shuffle(items);
    EXPECT_NE(items, original);
    // Sorted copies compare the contents regardless of order, and a lost or doubled 7 would still
    // show.
    std::vector<int> sorted = items, expected = original;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);

    std::vector<int> again = original;
    Random::InitState(11);
    Random::Shuffle(again);
    EXPECT_EQ(again, items) << "same seed, same order";

    std::array<int, 3> small{1, 2, 3};
    // The span form must shuffle the array's own storage; sorting it back to 1, 2, 3 shows nothing
    // was lost.
    Random::Shuffle(std::span<int>(small));
    std::sort(small.begin(), small.end());
    EXPECT_EQ(small, (std::array<int, 3>{1, 2, 3}));
    std::vector<int> empty;
    Random::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Random, SystemRandomIsAnIndependentSeededGenerator) {
    SystemRandom a(123), b(123), c(124);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.Next());
        sb.push_back(b.Next());
        sc.push_back(c.Next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);

    Random::InitState(5);
    int fromGlobal = Random::Range(0, 1 << 30);
    SystemRandom d(99);
    d.Next();
    Random::InitState(5);
    EXPECT_EQ(Random::Range(0, 1 << 30), fromGlobal) << "SystemRandom does not draw from the engine source";

    for (int i = 0; i < 5000; ++i) {
        int v = a.Next(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        // A single argument is an exclusive top with 0 as the bottom.
        ASSERT_LT(a.Next(10), 10);
        ASSERT_GE(a.Next(), 0);
        double x = a.NextDouble();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        float f = a.NextSingle();
        ASSERT_LT(f, 1.f);
    }
    // Equal bounds give that bound, but a reversed or negative range throws, where Random::Range
    // returns min for reversed ints.
    EXPECT_EQ(a.Next(4, 4), 4);
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_THROW(a.Next(5, 4), std::out_of_range);
    EXPECT_THROW(a.Next(-1), std::out_of_range);
}
