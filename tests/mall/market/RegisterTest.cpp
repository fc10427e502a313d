// The registers: the shortest queue, the full queue and the retry, the queue's places and its moving up,
// one checkout per shopper (re-entry, leaving, another register's shopper), rush checkout, lifetimes.
#include "MarketFixture.h"

using namespace market_test;

namespace {

// Parked() supplies shoppers that fill queue places without buying; Buyers() supplies shoppers
// that fetch an apple, queue and pay 4 for it. Automatic spawning is off because the expected
// orders, lengths and takings count just the shoppers a test makes itself.
class RegisterTest : public MarketFixture {
protected:
    RegisterTest() { autoSpawn = false; }

    // A shopper that waits at the one (empty) milk shelf for as long as the test runs.
    Shopper* Parked() {
        // Written to the shared config and not put back, so the long wait stays in force for the
        // rest of the test.
        config->_customerMaxWaitDuration = 10000;
        if (!emptyShelf.shelf) emptyShelf = AddShelf(milk, Vec3{-6, 0, 6}, 0);
        // Shoppers made this way do not use up the customer cap: a market with two kinds allows 6,
        // yet one test parks eleven and adds a buyer.
        auto* s = dynamic_cast<Shopper*>(market->CreateCustomer(false));
        // The list is replaced before the first frame runs, so the shopper heads for milk whatever
        // it drew when it was created.
        MarketCustomerTestAccess::SetRequirements(*s, {milk});
        Step();
        return s;
    }
    // Shoppers who each buy one apple and queue; the stocked shelf is far from the parked shoppers' one.
    std::vector<Ref<Shopper>> Buyers(int n) {
        // Built on the first call and reused after that; 50 units are far more than the few apples
        // a test buys.
        if (!stocked.shelf) stocked = AddShelf(apple, Vec3{2, 0, 6}, 50);
        std::vector<Ref<Shopper>> out;
        for (int i = 0; i < n; ++i) {
            auto* s = dynamic_cast<Shopper*>(market->CreateCustomer(false));
            MarketCustomerTestAccess::SetRequirements(*s, {apple});
            // Held as Ref because a shopper is destroyed once it has left, and the tests then
            // check that the handle reads as null.
            out.emplace_back(s);
            Run(0.3f);  // one after another, so they join in order
        }
        return out;
    }
    static bool Queued(const std::vector<Ref<Shopper>>& shoppers) {
        // A destroyed shopper counts as not queued, so a wait on this fails rather than touching a
        // dead object. An empty list gives true.
        for (const auto& s : shoppers)
            if (!s || !s->TargetCashRegister()) return false;
        return true;
    }

    BuiltShelf emptyShelf;
    BuiltShelf stocked;
};

// One row per case: lengths holds a queue length for each register in creation order, and expected
// is the index of the register that must be chosen.
struct ShortestCase {
    const char* name;
    std::vector<int> lengths;
    int expected;
};

class ShortestRegisterTest : public RegisterTest, public ::testing::WithParamInterface<ShortestCase> {};

// For {3, 1, 1} the second and third registers tie at one shopper, and the earlier one, index 1,
// has to win.
TEST_P(ShortestRegisterTest, TheShortestQueueWinsAndATieGoesToTheFirst) {
    MakeMarket({apple, milk});
    std::vector<CashRegister*> regs;
    // Registers stand 4 apart at x = -6, -2 and 2. All exist before the first shopper queues, so
    // creation order alone decides a tie.
    for (size_t i = 0; i < GetParam().lengths.size(); ++i) regs.push_back(AddRegister(Vec3{-6.f + 4.f * static_cast<float>(i), 0, -7}));
    for (size_t i = 0; i < regs.size(); ++i)
        for (int k = 0; k < GetParam().lengths[i]; ++k) ASSERT_TRUE(regs[i]->AddQueue(Parked()));
    EXPECT_EQ(market->GetCashRegister(), regs[static_cast<size_t>(GetParam().expected)]);
}

INSTANTIATE_TEST_SUITE_P(Queues, ShortestRegisterTest,
                         ::testing::Values(ShortestCase{"AllEmpty", {0, 0, 0}, 0}, ShortestCase{"Middle", {2, 1, 3}, 1},
                                           ShortestCase{"TieAfterALongOne", {3, 1, 1}, 1}, ShortestCase{"Last", {1, 1, 0}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no register the lookup gives null, and a shopper asked to queue has to report failure
// instead of using that null.
TEST_F(RegisterTest, NoRegisterNoQueue) {
    MakeMarket({apple, milk});
    EXPECT_EQ(market->GetCashRegister(), nullptr);
    EXPECT_FALSE(Parked()->QueueForCheckout());
}

TEST_F(RegisterTest, TheEleventhShopperIsRefusedAndRetriesUntilARegisterHasRoom) {
    MakeMarket({apple, milk});
    CashRegister* first = AddRegister(Vec3{6, 0, -7});
    // Ten shoppers fill the queue. After that both a repeat and a newcomer are turned away, and
    // the length must still be 10.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(first->AddQueue(Parked()));
    Shopper* someone = first->QueuedAt(3);
    EXPECT_FALSE(first->AddQueue(someone));  // already queued
    EXPECT_FALSE(first->AddQueue(Parked()));
    EXPECT_EQ(first->QueueLength(), 10);

    // The buyer finds the only register full, so it ends in the waiting state without a target
    // register.
    std::vector<Ref<Shopper>> late = Buyers(1);
    ASSERT_TRUE(StepUntil([&] { return late[0] && late[0]->State() == State::WaitingForCashRegisterQueue; }));
    EXPECT_EQ(late[0]->TargetCashRegister(), nullptr);
    CashRegister* second = AddRegister(Vec3{-2, 0, -7});
    // The wait started on the frame where StepUntil stopped. This run reaches 1.4 s and the next
    // window ends at 1.6 s, so the retry at 1.5 s falls inside it.
    Run(1.4f);
    ASSERT_TRUE(StepUntil([&] { return late[0]->TargetCashRegister() != nullptr; }, 0.2f));  // the 1.5 s retry
    EXPECT_EQ(late[0]->TargetCashRegister(), second);
    EXPECT_EQ(second->IndexOf(late[0].get()), 0);
}

TEST_F(RegisterTest, QueuedShoppersStandAlongThePathAndFaceBackAlongIt) {
    MakeMarket({apple, milk});
    CashRegister* reg = AddRegister(Vec3{0, 0, -7}, 10, 1.5f);
    // Unrotated, the queue runs along +z, as the places -7, -6 and -5 in the next test show. The
    // turn is made before anyone joins, so the places are worked out with it.
    reg->transform().setRotation(Quat::Euler(0, 90, 0));  // the queue runs along +x
    std::vector<Shopper*> queued;
    for (int i = 0; i < 3; ++i) {
        queued.push_back(Parked());
        ASSERT_TRUE(reg->AddQueue(queued.back()));
    }
    for (int i = 0; i < 3; ++i) {
        // LastLocation is the destination the shopper was sent to, not where it stands: no frame
        // has run since the third one joined. With a spacing of 1.5 the places are x = 0, 1.5 and
        // 3.
        const Vec3 place = queued[static_cast<size_t>(i)]->MovementSystem()->LastLocation();
        EXPECT_NEAR(place.x, 1.5f * static_cast<float>(i), 0.02f) << i;
        EXPECT_NEAR(place.z, -7.f, 0.02f) << i;
        const Vec3 facing = reg->GetDirectionForWorker(queued[static_cast<size_t>(i)]);
        EXPECT_NEAR(facing.x, -1.f, 1e-3f);
    }
    // A shopper outside the queue gets exactly (0, 0, -1), although the queued ones here face
    // along -x.
    const Vec3 notQueued = reg->GetDirectionForWorker(Parked());
    EXPECT_EQ(notQueued, (Vec3{0, 0, -1}));
    // Off the queue, the others move up at once.
    ASSERT_TRUE(reg->RemoveFromQueue(queued[0]));
    EXPECT_FALSE(reg->RemoveFromQueue(queued[0]));
    // No frame runs between the removal and the checks, so the new destinations must be set within
    // these calls: 1.5 becomes 0 and 3 becomes 1.5.
    reg->UpdateQueue();
    EXPECT_NEAR(queued[1]->MovementSystem()->LastLocation().x, 0.f, 0.02f);
    EXPECT_NEAR(queued[2]->MovementSystem()->LastLocation().x, 1.5f, 0.02f);
}

TEST_F(RegisterTest, AfterTheHeadPaysTheOthersMoveUpAtOnce) {
    MakeMarket({apple, milk});
    CashRegister* reg = AddRegister(Vec3{6, 0, -7});
    std::vector<Ref<Shopper>> buyers = Buyers(3);
    ASSERT_TRUE(StepUntil([&] { return Queued(buyers); }, 20.f));
    std::vector<float> places;
    for (int i = 0; i < 3; ++i) places.push_back(reg->QueuedAt(i)->MovementSystem()->LastLocation().z);
    EXPECT_NEAR(places[0], -7.f, 0.02f);
    EXPECT_NEAR(places[1], -6.f, 0.02f);
    EXPECT_NEAR(places[2], -5.f, 0.02f);
    // Taken before the first payment, so the checks after it can tell that the same two shoppers
    // moved up one place each.
    Shopper* second = reg->QueuedAt(1);
    Shopper* third = reg->QueuedAt(2);
    ASSERT_TRUE(StepUntil([&] { return Paid() == 1; }, 20.f));
    EXPECT_EQ(reg->QueuedAt(0), second);
    EXPECT_NEAR(second->MovementSystem()->LastLocation().z, -7.f, 0.02f);
    EXPECT_NEAR(third->MovementSystem()->LastLocation().z, -6.f, 0.02f);
    ASSERT_TRUE(StepUntil([&] { return Paid() == 3; }, 20.f));
    // Three apples at 4 each.
    EXPECT_EQ(Earned(), 12);
    EXPECT_TRUE(StepUntil([&] { return market->CustomerCount() == 0 && !buyers[0] && !buyers[1] && !buyers[2]; }, 20.f));
}

TEST_F(RegisterTest, ReEnteringTheTriggerOrLeavingTheQueueNeverPaysTwiceNorHidesTheNextHead) {
    MakeMarket({apple, milk});
    CashRegister* reg = AddRegister(Vec3{6, 0, -7});
    std::vector<Ref<Shopper>> buyers = Buyers(3);
    ASSERT_TRUE(StepUntil([&] { return Queued(buyers); }, 20.f));
    // The first shopper leaves and the third is disposed of during the test, so they are followed
    // through Ref and not through raw pointers.
    Ref<Shopper> head(reg->QueuedAt(0));
    Ref<Shopper> next(reg->QueuedAt(1));
    Ref<Shopper> last(reg->QueuedAt(2));
    // The extra trigger entries below have to arrive while the checkout is already running;
    // earlier ones would not test re-entry.
    ASSERT_TRUE(StepUntil([&] { return reg->CheckoutRunning(head.get()); }, 10.f));
    Collider* body = head->GetComponent<Collider>();
    reg->OnTriggerEnter(*body);  // walking out and back in
    reg->OnTriggerEnter(*body);
    // The last one is gone before its turn (its venue disposed of it).
    market->DisposeCustomer(last.get());
    ASSERT_TRUE(StepUntil([&] { return Paid() == 1; }, 5.f));
    ASSERT_TRUE(StepUntil([&] { return reg->CheckoutRunning(next.get()); }, 10.f));
    // Half a second into the second checkout, time enough for a leftover routine of the first to
    // switch the indicator off.
    Run(0.5f);
    EXPECT_TRUE(reg->_indicator->Shown());  // no late routine of the first shopper hid it
    ASSERT_TRUE(StepUntil([&] { return Paid() == 2; }, 5.f));
    // Gives a surplus payment time to appear. Two buyers at 4 make 8; the disposed one must add
    // nothing and must not keep its place in the queue.
    Run(3.f);
    EXPECT_EQ(Paid(), 2);
    EXPECT_EQ(Earned(), 8);
    EXPECT_EQ(reg->QueueLength(), 0);
    EXPECT_FALSE(reg->_indicator->Shown());
}

// Entering the trigger is not enough to start a checkout. The shopper must belong to this register
// and must also have reached the state of waiting for checkout; the parked one fails the first
// test at one register and the second at the other.
TEST_F(RegisterTest, AShopperOfAnotherRegisterOrNotWaitingGetsNoCheckoutHere) {
    MakeMarket({apple, milk});
    CashRegister* mine = AddRegister(Vec3{6, 0, -7});
    CashRegister* other = AddRegister(Vec3{-2, 0, -7});
    Shopper* parked = Parked();
    ASSERT_TRUE(mine->AddQueue(parked));
    other->OnTriggerEnter(*parked->GetComponent<Collider>());  // queued elsewhere
    mine->OnTriggerEnter(*parked->GetComponent<Collider>());   // not waiting for checkout
    EXPECT_FALSE(other->CheckoutRunning(parked));
    EXPECT_FALSE(mine->CheckoutRunning(parked));
}

// seconds is the expected checkout time for the base duration of 2 s that the test sets: 2 s
// plain, 2 / 2 = 1 s in a rush.
struct RushCase {
    const char* name;
    bool rush;
    float seconds;
};

class RushCheckoutTest : public RegisterTest, public ::testing::WithParamInterface<RushCase> {};

TEST_P(RushCheckoutTest, ACheckoutTakesTheConsumeTimeHalvedInARush) {
    shopConfig->_baseCustomerConsumeDuration = 2;
    MakeMarket({apple, milk});
    CashRegister* reg = AddRegister(Vec3{6, 0, -7});
    GameManagerTestAccess::SetCustomerRush(*gm, GetParam().rush);
    std::vector<Ref<Shopper>> buyers = Buyers(1);
    // The indicator appearing marks the start of the checkout, so walking and queueing stay out of
    // the measured time.
    ASSERT_TRUE(StepUntil([&] { return reg->_indicator->Shown(); }, 20.f));
    int frames = 0;
    // The frame limit ends the loop if no payment ever comes; the time check then fails instead of
    // the test hanging.
    while (Paid() == 0 && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames * venues_test::kDt, GetParam().seconds, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rush, RushCheckoutTest,
                         ::testing::Values(RushCase{"Plain", false, 2.f}, RushCase{"Rush", true, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterTest, AVenueDestroyedWithShoppersQueuedLeavesNothingBehind) {
    MakeMarket({apple, milk});
    CashRegister* reg = AddRegister(Vec3{6, 0, -7});
    Ref<CashRegister> regRef(reg);
    std::vector<Ref<Shopper>> buyers = Buyers(3);
    ASSERT_TRUE(StepUntil([&] { return Queued(buyers) && reg->CheckoutRunning(reg->QueuedAt(0)); }, 20.f));
    // The checkout is running at this point. The second that follows gives any routine outliving
    // the venue a chance to pay, which the zero tally rules out.
    Destroy(mallObject);  // a floor switch mid-checkout
    Run(1.f);
    EXPECT_FALSE(regRef);
    for (const auto& b : buyers) EXPECT_FALSE(b);
    EXPECT_EQ(Paid(), 0);
    EXPECT_EQ(VenueTally::Get().count(), 0);
}

TEST_F(RegisterTest, AWorkerStockedUnitPaysAsAutomated) {
    MakeMarket({apple, milk});
    AddRegister(Vec3{6, 0, -7});
    std::vector<Ref<Shopper>> buyers = Buyers(1);
    // Every prop the shopper's stack takes came from a worker's stocking.
    buyers[0]->InventoryVisualizer()->ItemAdded.Add([](Prop* prop, int) {
        if (prop) prop->automated = true;
    });
    ASSERT_TRUE(StepUntil([&] { return Paid() == 1; }, 20.f));
    const auto& earnings = GameManagerTestAccess::Earnings(*gm);
    ASSERT_EQ(earnings.size(), 1u);
    EXPECT_EQ(earnings[0].EarningType(), EarningType::Customer | EarningType::Automated);
    EXPECT_EQ(earnings[0].Amount(), 4);
}

}  // namespace
