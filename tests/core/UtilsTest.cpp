/*
 * Checks value helpers, the list shuffle and the event type against worked results. The shuffle
 * tests share the generator behind ShuffleIList::rng(), so they read its state before the call and
 * compare it afterwards; no fixed seed is needed and earlier draws do not matter. The event test
 * also goes through a shared static event and must leave it without its own handler.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/utils/GameEventHandler.h"
#include "core/utils/Misc.h"
#include "core/utils/PelkGameEvent.h"
#include "core/utils/ShuffleIList.h"
#include "core/utils/StringExtensions.h"
#include "core/utils/Vec3Ext.h"

using namespace engine;

TEST(Vec3ExtTest, GroundDistancesIgnoreHeight) {
    // The offsets are 3 in x and 4 in z, so 9 + 16 = 25. Counting the height difference of 7 would
    // give 74.
    EXPECT_FLOAT_EQ(Vec3Ext::SqrDistanceXZ({0, 5, 0}, {3, -2, 4}), 25.f);
    EXPECT_FLOAT_EQ(Vec3Ext::DistanceXZ({0, 5, 0}, {3, -2, 4}), 5.f);
    EXPECT_FLOAT_EQ(Vec3Ext::DistanceXZ({1, 0, 1}, {1, 100, 1}), 0.f);
}

TEST(Vec3ExtTest, ViewportTestIsStrictAndNeedsPositiveDepth) {
    struct Case {
        Vec3 viewport;
        bool visible;
    };
    // Both screen axes exclude their edges 0 and 1, and depth 0 fails like a negative one. The
    // last case sits just inside all the limits.
    for (Case c : {Case{{0.5f, 0.5f, 1}, true}, Case{{0, 0.5f, 1}, false}, Case{{1, 0.5f, 1}, false},
                   Case{{0.5f, 0, 1}, false}, Case{{0.5f, 1, 1}, false}, Case{{0.5f, 0.5f, 0}, false},
                   Case{{0.5f, 0.5f, -3}, false}, Case{{0.001f, 0.999f, 0.01f}, true}}) {
        SCOPED_TRACE(::testing::Message() << c.viewport.x << "," << c.viewport.y << "," << c.viewport.z);
        EXPECT_EQ(Vec3Ext::InViewport(c.viewport), c.visible);
    }
}

TEST(StringExtensionsTest, CommaSeparatedTextGroupsThousands) {
    EXPECT_EQ(StringExtensions::ToCommaSeparatedText(1234567), "1,234,567");
    EXPECT_EQ(StringExtensions::ToCommaSeparatedText(999), "999");
    EXPECT_EQ(StringExtensions::ToCommaSeparatedText(-12345), "-12,345");
    EXPECT_EQ(StringExtensions::ToCommaSeparatedText(0), "0");
    // INT32_MIN has no positive 32-bit counterpart, so negating it in 32 bits to get at the digits
    // would overflow.
    EXPECT_EQ(StringExtensions::ToCommaSeparatedText(INT32_MIN), "-2,147,483,648");
}

TEST(ShuffleIListTest, ShortListsAreLeftAloneWithoutDrawing) {
    for (size_t n : {size_t{0}, size_t{1}}) {
        std::vector<int> list(n, 7);
        const auto before = ShuffleIList::rng().state();
        ShuffleIList::Shuffle(list);
        EXPECT_EQ(list, std::vector<int>(n, 7));
        EXPECT_EQ(ShuffleIList::rng().state(), before) << "a list of " << n << " drew a number";
    }
}

TEST(ShuffleIListTest, KeepsTheItemsAndDrawsOncePerPosition) {
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    // Replay the same draws by hand: k from 0..n-1 for n = count down to 2, swapping k and n-1.
    Xoshiro128 replay(ShuffleIList::rng().state());
    std::vector<int> expected = list;
    for (size_t n = expected.size(); n > 1; --n) std::swap(expected[replay.NextBelow(static_cast<uint32_t>(n))], expected[n - 1]);
    ShuffleIList::Shuffle(list);
    EXPECT_EQ(list, expected);
    // Equal states show that both sides drew equally often, 19 times for 20 items. An extra draw
    // at the end would leave the lists equal but the states apart.
    EXPECT_EQ(ShuffleIList::rng().state(), replay.state());
    std::sort(list.begin(), list.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], i);
}

TEST(MiscTest, EarningFlagTests) {
    using E = EarningType;
    struct Case {
        E value, condition;
        bool all, one, is;
    };
    // IncludesAll wants the condition's flags inside the value, while Is looks the other way
    // round: Customer lies within Customer | VIP, but Customer | Automated does not.
    for (Case c : {Case{E::Customer | E::VIP, E::VIP, true, true, false},
                   Case{E::Customer, E::Customer | E::VIP, false, true, true},
                   Case{E::VIP, E::Customer | E::VIP, false, true, true},
                   Case{E::Customer | E::Automated, E::Customer | E::VIP, false, true, false},
                   Case{E::IdleShop, E::Customer | E::VIP, false, false, false},
                   Case{E::All, E::MoneyBag, true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.value) << " vs " << static_cast<int>(c.condition));
        EXPECT_EQ(Misc::IncludesAll(c.value, c.condition), c.all);
        EXPECT_EQ(Misc::IncludesOne(c.value, c.condition), c.one);
        EXPECT_EQ(Misc::Is(c.value, c.condition), c.is);
    }
}

TEST(PelkGameEventTest, DispatchReachesSubscribersUntilTheyLeave) {
    PelkGameEvent<int> ev;
    ev.Dispatch(3);  // no handlers: nothing happens
    int a = 0, b = 0;
    // The address given here is the key that Unsubscribe takes later. Once a has left, only b sees
    // the 5, so a stays 2 and b reaches 2 + 5 = 7.
    ev.Subscribe([&](int v) { a += v; }, &a);
    ev.Subscribe([&](int v) { b += v; }, &b);
    ev.Dispatch(2);
    ev.Unsubscribe(&a);
    ev.Dispatch(5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 7);

    int seen = -1;
    GameEventHandler::GameStateChangedEvent().Subscribe([&](GameState s) { seen = static_cast<int>(s); }, &seen);
    GameEventHandler::GameStateChangedEvent().Dispatch(GameState::AdBreak);
    // This event outlives the test, and the handler refers to a local; left subscribed, a later
    // dispatch would write to a dead variable.
    GameEventHandler::GameStateChangedEvent().Unsubscribe(&seen);
    EXPECT_EQ(seen, 3);
}
