// Shoppers at the shelves: the fullest shelf and the switch when it empties, one unit of each kind,
// giving up, the shared capacity label, the customer cap and rush patience.
#include <set>

#include "MarketFixture.h"

using namespace market_test;

namespace {

// Spawning is off so that stock, payments and the customer count change only through the shoppers
// a test creates.
class ShelfTest : public MarketFixture {
protected:
    ShelfTest() { autoSpawn = false; }
};

TEST_F(ShelfTest, TheFullestShelfOfAKindIsChosenAndNoneForAKindWithoutShelf) {
    MakeMarket({apple, bread});
    BuiltShelf few = AddShelf(apple, Vec3{-4, 0, 4}, 3);
    BuiltShelf many = AddShelf(apple, Vec3{0, 0, 4}, 7);
    EXPECT_EQ(market->GetShelfForResource(apple), many.shelf);
    // Dropping the fuller shelf from 7 to 2 puts it below the other one's 3, so the choice must
    // follow the current stock on each call.
    many.stock->SetAmount(apple, 2);
    EXPECT_EQ(market->GetShelfForResource(apple), few.shelf);
    EXPECT_EQ(market->GetShelfForResource(bread), nullptr);

    Ref<Shopper> shopper(NewShopper({bread}));
    ASSERT_TRUE(shopper);
    // Checked before any frame has run, so the lookup that fails and logs this happens while the
    // shopper is being set up.
    EXPECT_TRUE(HasLine("Can't find shelf for Bread"));
    // Nothing bought: the next frame it walks out without queueing or paying.
    Step();
    // The shopper may already be destroyed by now, so either outcome passes.
    EXPECT_TRUE(!shopper || shopper->State() == State::Leaving);
    EXPECT_TRUE(StepUntil([&] { return market->CustomerCount() == 0 && !shopper; }));
    EXPECT_EQ(Paid(), 0);
}

TEST_F(ShelfTest, AShopperWaitingAtAShelfThatEmptiesSwitchesToTheOtherOne) {
    MakeMarket({apple});
    AddRegister(Vec3{6, 0, -7});
    // The fuller shelf hands out nothing while the shopper waits there.
    BuiltShelf slow = AddShelf(apple, Vec3{-4, 0, 4}, 7, 10, 1000.f);
    BuiltShelf other = AddShelf(apple, Vec3{3, 0, 4}, 3);
    Shopper* shopper = NewShopper({apple});
    // The shelf must be emptied while the shopper is waiting at it, not on the way there, because
    // the switch during the wait is what is tested.
    ASSERT_TRUE(StepUntil([&] { return shopper->ShelfWaitRunning(); }));
    EXPECT_EQ(shopper->TargetShelf(), slow.shelf);
    // A single frame is enough to notice the empty shelf and retarget. The shopper then takes one
    // of the 3 units at the other shelf, which leaves 2.
    slow.stock->SetAmount(apple, 0);
    Step();
    EXPECT_EQ(shopper->TargetShelf(), other.shelf);
    ASSERT_TRUE(StepUntil([&] { return shopper->Bought().size() == 1; }, 10.f));
    EXPECT_EQ(other.stock->GetAmount(apple), 2);
}

TEST_F(ShelfTest, ShoppersTakeOneUnitOfEachKindAndPayForAll) {
    MakeMarket({apple, bread, milk});
    AddRegister(Vec3{6, 0, -7});
    BuiltShelf a = AddShelf(apple, Vec3{-5, 0, 4}, 10);
    BuiltShelf b = AddShelf(bread, Vec3{-1, 0, 4}, 10);
    BuiltShelf m = AddShelf(milk, Vec3{3, 0, 4}, 10);
    Shopper* shopper = NewShopper({apple, bread, milk});
    Ref<Shopper> ref(shopper);
    // Fetched while the shopper is known to be alive; the counts below are read through it before
    // the shopper pays.
    InventoryBase* carried = shopper->Inventory();
    ASSERT_TRUE(StepUntil([&] { return ref && ref->State() == State::WaitingForCashRegisterQueue; }, 30.f));
    // Lingering at each shelf never gives a second unit of its kind.
    Run(1.f);
    for (const ResourceConfigPtr& kind : {apple, bread, milk}) EXPECT_EQ(carried->GetAmount(kind), 1) << kind->resourceName;
    // Three shelves of 10 less one unit each: 30 - 3 = 27.
    EXPECT_EQ(a.stock->GetAmount(apple) + b.stock->GetAmount(bread) + m.stock->GetAmount(milk), 27);
    ASSERT_EQ(ref->Bought().size(), 3u);
    ASSERT_TRUE(StepUntil([&] { return Paid() == 1; }, 20.f));
    // The three prices add up to 19, booked as a single checkout with three items sold.
    EXPECT_EQ(Earned(), 4 + 6 + 9);
    EXPECT_EQ(VenueTally::Get().itemsSold(), 3);
    EXPECT_EQ(VenueTally::Get().checkouts(), 1);
    ASSERT_FALSE(GameManagerTestAccess::Earnings(*gm).empty());
    // Nothing here marks the props as automated, so the earning carries the Customer type alone.
    EXPECT_EQ(GameManagerTestAccess::Earnings(*gm).back().EarningType(), EarningType::Customer);
}

TEST_F(ShelfTest, AShopperWhoGivesUpOnItsFirstKindGoesOnToTheNext) {
    MakeMarket({apple, bread});
    AddRegister(Vec3{6, 0, -7});
    AddShelf(apple, Vec3{-4, 0, 4}, 0);  // empty: the wait runs out (2 s)
    AddShelf(bread, Vec3{2, 0, 4}, 5);
    Shopper* shopper = NewShopper({apple, bread});
    ASSERT_TRUE(StepUntil([&] { return shopper->ShelfWaitRunning(); }));
    ASSERT_TRUE(StepUntil([&] { return shopper->WaitingForResource(); }, 1.f));  // the request icon shows
    // The 3 s window covers the 2 s patience at the empty shelf with some to spare. Giving up must
    // drop just the apple, not the rest of the list.
    ASSERT_TRUE(StepUntil([&] { return shopper->TargetShelf() && shopper->TargetShelf()->Resource() == bread; }, 3.f));
    ASSERT_TRUE(StepUntil([&] { return shopper->Bought().size() == 1; }, 10.f));
    EXPECT_EQ(shopper->Bought()[0].resourceConfig, bread);
    EXPECT_EQ(shopper->Inventory()->GetAmount(apple), 0);
}

// The first shelf's label speaks for both apple shelves: 3 + 5 units out of 10 + 10 places reads
// 8/20. The bread shelf is another kind and keeps its own label.
TEST_F(ShelfTest, ShelvesOfOneKindShareTheFirstShelfsLabelAtTheirMiddle) {
    MakeMarket({apple, bread});
    BuiltShelf first = AddShelf(apple, Vec3{-4, 0, 4}, 3);
    BuiltShelf second = AddShelf(apple, Vec3{2, 0, 6}, 5);
    BuiltShelf loaf = AddShelf(bread, Vec3{6, 0, 4}, 1);
    EXPECT_TRUE(first.label->gameObject().activeSelf());
    EXPECT_FALSE(second.label->gameObject().activeSelf());
    EXPECT_TRUE(loaf.label->gameObject().activeSelf());
    // One line for the second apple shelf's label, the only one switched off.
    EXPECT_EQ(CountLines("Deactivated"), 1);
    EXPECT_EQ(first.label->Label(), "8/20");
    const Vec3 at = first.label->transform().position();
    // The middle of the two apple shelves: x = (-4 + 2) / 2 = -1 and z = (4 + 6) / 2 = 5.
    EXPECT_NEAR(at.x, -1.f, 1e-4f);
    EXPECT_NEAR(at.z, 5.f, 1e-4f);
    EXPECT_NEAR(first.label->transform().localPosition().y, 0.f, 1e-5f);
}

TEST_F(ShelfTest, FillingShelvesFillsEachToTheTopOrToAtMostHalf) {
    MakeMarket({apple});
    BuiltShelf a = AddShelf(apple, Vec3{-4, 0, 4}, 0);
    BuiltShelf b = AddShelf(apple, Vec3{2, 0, 4}, 0);
    // With true a shelf of capacity 10 may get up to 5, and only that upper bound is checked. It
    // runs first, since the later call leaves both shelves full.
    market->FillAllShelves(true);
    EXPECT_LE(a.stock->GetAmount(apple), 5);
    EXPECT_LE(b.stock->GetAmount(apple), 5);
    // Tops up from whatever the first call left, so the result is exactly 10 and not 10 on top of
    // it.
    market->FillAllShelves(false);
    EXPECT_EQ(a.stock->GetAmount(apple), 10);
    EXPECT_EQ(b.stock->GetAmount(apple), 10);
}

// cap follows from the other two columns: kinds times 3, doubled in a rush, so two kinds in a rush
// give 2 * 3 * 2 = 12.
struct CapCase {
    const char* name;
    int kinds;
    bool rush;
    int cap;
};

class CapTest : public ShelfTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(CapTest, ThreeCustomersPerKindDoubledInARush) {
    std::vector<ResourceConfigPtr> kinds{apple, bread, milk};
    // Keeps the first kinds of the list, so a case with two gets apple and bread.
    kinds.resize(static_cast<size_t>(GetParam().kinds));
    MakeMarket(kinds);
    GameManagerTestAccess::SetCustomerRush(*gm, GetParam().rush);
    EXPECT_EQ(market->MaxCustomerCount(), GetParam().cap);
    // The VIP timer's customers stay out of the set, so they take no room under the cap.
    ASSERT_NE(market->CreateCustomer(true), nullptr);
    EXPECT_EQ(market->CustomerCount(), 0);
    for (int i = 0; i < GetParam().cap; ++i) ASSERT_NE(market->AddCustomer(false), nullptr) << i;
    EXPECT_EQ(market->AddCustomer(false), nullptr);
    // Once the counted customers fill the cap, even a VIP is refused, although it would not be
    // counted itself.
    EXPECT_EQ(market->CreateCustomer(true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CapTest,
                         ::testing::Values(CapCase{"One", 1, false, 3}, CapCase{"Two", 2, false, 6},
                                           CapCase{"TwoInRush", 2, true, 12}, CapCase{"ThreeInRush", 3, true, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// No kinds means a cap of 0 * 3 = 0, which turns away the VIP request as well.
TEST_F(ShelfTest, AMarketWithoutKindsMakesNoShoppers) {
    MakeMarket({});
    EXPECT_EQ(market->MaxCustomerCount(), 0);
    EXPECT_EQ(market->CreateCustomer(true), nullptr);
}

TEST_F(ShelfTest, ListsDrawOneToThreeDistinctKinds) {
    MakeMarket({apple});
    for (int i = 0; i < 5; ++i) {
        Shopper* s = NewShopper();
        ASSERT_EQ(s->Requirements().size(), 1u);  // one kind: one item each
        // Disposing of each shopper keeps the market from filling up over the rounds.
        market->DisposeCustomer(s);
    }
    std::vector<ResourceConfigPtr> five{apple, bread, milk, Kind("Egg", 1), Kind("Tea", 1)};
    // Apple has been available since MakeMarket and is revealed again here; the check for distinct
    // kinds would catch it being listed twice.
    for (const ResourceConfigPtr& k : five) market->RevealSupplyZone(k);
    std::set<size_t> sizes;
    // Forty draws are meant to bring up all three sizes. The final comparison is exact, so a list
    // of 0 or of 4 kinds fails too.
    for (int i = 0; i < 40; ++i) {
        Shopper* s = NewShopper();
        const auto& wants = s->Requirements();
        std::set<const ResourceConfig*> distinct;
        for (const auto& k : wants) distinct.insert(k.get());
        EXPECT_EQ(distinct.size(), wants.size());
        sizes.insert(wants.size());
        market->DisposeCustomer(s);
        Step();
    }
    EXPECT_EQ(sizes, (std::set<size_t>{1, 2, 3}));
}

TEST_F(ShelfTest, ARushHalvesTheShelfPatience) {
    MakeMarket({apple});
    AddShelf(apple, Vec3{0, 0, 4}, 0);
    // Set before the shopper exists, so its whole wait falls within the rush.
    GameManagerTestAccess::SetCustomerRush(*gm, true);
    Shopper* shopper = NewShopper({apple});
    ASSERT_TRUE(StepUntil([&] { return shopper->ShelfWaitRunning(); }));
    int frames = 0;
    // Counts the frames from the start of the wait to its end; the limit stops the loop if the
    // shopper never gives up.
    while (shopper->ShelfWaitRunning() && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames * venues_test::kDt, 1.f, 0.05f);  // the limit is 2 s, halved
}

}  // namespace
