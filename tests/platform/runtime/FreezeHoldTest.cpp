// Holds on game time: overlapping holds in any order leave the game frozen until the last has ended,
// the scale found before (or set meanwhile) comes back, and a hold that goes away gives its freeze back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/runtime/FreezeHold.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(FreezeHold, OverlappingHoldsEndInAnyOrderAndTheFoundScaleComesBack) {
    // Three holds taken in order 0, 1, 2 and released in every order.
    std::vector<int> order{0, 1, 2};
    do {
        World world;
        Time::setTimeScale(0.5f);
        std::vector<std::unique_ptr<FreezeHold>> holds;
        for (const char* r : {"a", "b", "c"}) holds.push_back(std::make_unique<FreezeHold>(r));
        for (auto& h : holds) h->Hold();
        holds[0]->Hold();  // holding twice is holding once
        EXPECT_EQ(TimeFreeze::Reasons(), (std::vector<std::string>{"a", "b", "c"}));
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(Time::timeScale(), 0.f) << "released " << i;
            holds[order[i]]->Release();
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
        EXPECT_FALSE(TimeFreeze::Frozen());
        world.Run(1.f, 0.01f);
        EXPECT_NEAR(Time::time(), 0.5f, 1e-4f);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(FreezeHold, ScaleSetWhileFrozenWaitsForTheLastHold) {
    World world;
    FreezeHold hold("window");
    hold.Hold();
    Time::setTimeScale(3.f);  // a speed slider moved behind the window
    EXPECT_EQ(Time::timeScale(), 0.f);
    world.Run(1.f, 0.01f);
    EXPECT_EQ(Time::time(), 0.f);
    hold.Release();
    EXPECT_FLOAT_EQ(Time::timeScale(), 3.f);
    hold.Release();  // releasing twice is releasing once
    EXPECT_FLOAT_EQ(Time::timeScale(), 3.f);
}

TEST(FreezeHold, AHolderDestroyedMidFreezeGivesItBack) {
    World world;
    struct Holder : Component {
        FreezeHold hold{"holder"};
    };
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->AddComponent<Holder>()->hold.Hold();
    b->AddComponent<Holder>()->hold.Hold();
    Destroy(a);
    world.Step(0.01f);
    EXPECT_EQ(TimeFreeze::Reasons(), std::vector<std::string>{"holder"});
    EXPECT_EQ(Time::timeScale(), 0.f);
    Destroy(b);
    world.Step(0.01f);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST(FreezeHold, AWorldGoneFirstLeavesItsHoldsHarmless) {
    FreezeHold outlives("outlives");
    {
        World world;
        outlives.Hold();
        EXPECT_TRUE(outlives.held());
    }
    EXPECT_FALSE(outlives.held());
    outlives.Release();
    World next;  // a restart starts moving
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(TimeFreeze::Frozen());
}

}  // namespace
