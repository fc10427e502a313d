// The concert hall's seats (used, cleaned, reused; VIP seats; the band's stage visit) and lifetimes:
// a floor destroyed under live subscriptions, a venue destroyed from a customer's callback.
#include "VenueFixture.h"
#include "characters/customers/TheaterCustomerController.h"

using namespace engine;
using namespace venues_test;

namespace {

// Takes venues through seating, serving and cleaning by hand, then destroys whole floors while
// their handlers are still attached. Automatic spawning is off, so the customers are the ones a
// test adds. The usual order is to make the venue, call SetupShop, add tables, add and seat a
// customer, serve it and run a little over the one second it consumes. Popups and tutorials are
// created outside the floor, so they outlive it and their handler counts show what a venue left
// behind.
class HallTest : public VenueFixture {
protected:
    HallTest() { autoSpawn = false; }
    // Returns the hall before SetupShop, so that a test can still attach a popup. Both tiers start
    // inactive, which makes an active one proof that an upgrade has shown it.
    ConcertHall* MakeHall() {
        ConcertHall* hall = MakeVenue<ConcertHall>();
        for (int i = 0; i < 2; ++i) {
            GameObject* tier = world.CreateObject("Tier", &hall->transform());
            tier->SetActive(false);
            hall->bandUpgradeTiers.emplace_back(tier);
        }
        return hall;
    }
};

TEST_F(HallTest, AUsedSeatStaysTakenUntilCleanedThenServesTheSameKindAgain) {
    ConcertHall* hall = MakeHall();
    hall->SetupShop();
    auto* seat = AddTable<MultipleDropZone>(Vec3{0, 0, 3});
    CustomerController* first = hall->AddCustomer(false, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Seat(first));
    Serve(seat, burger);
    Run(1.1f);
    EXPECT_EQ(first->State(), CustomerState::Leaving);
    EXPECT_TRUE(seat->Dirty());
    EXPECT_TRUE(hall->AwaitingCleaning(seat));
    // The only seat is dirty, so the hall has no room at all, although its customer is already
    // leaving.
    EXPECT_EQ(hall->MaxCustomerCount(), 0);
    EXPECT_EQ(hall->AddCustomer(false, nullptr), nullptr);  // taken until cleaned

    seat->OnCleaningCompleted();
    EXPECT_FALSE(hall->AwaitingCleaning(seat));
    EXPECT_TRUE(hall->Orders().empty());
    CustomerController* second = hall->AddCustomer(false, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Seat(second));
    // The new order is one burger still to bring: the last customer's satisfied row is gone.
    std::vector<InventoryEntry> needed = seat->Deposit()->GetRequiredItems();
    ASSERT_EQ(needed.size(), 1u);
    EXPECT_EQ(needed[0].Capacity(), 1);
}

TEST_F(HallTest, VipSeatsTakeVipsAndAnySeatTakesAnyoneOnVipDay) {
    ConcertHall* hall = MakeHall();
    hall->SetupShop();
    auto* vipSeat = AddTable<MultipleDropZone>(Vec3{-3, 0, 3}, true);
    auto* plainSeat = AddTable<MultipleDropZone>(Vec3{3, 0, 3});
    // With both seats free, each kind of customer gets its own kind of seat, and the count of 1
    // below leaves the VIP seat out.
    EXPECT_EQ(hall->PickDropZone(true), vipSeat);
    EXPECT_EQ(hall->PickDropZone(false), plainSeat);
    EXPECT_EQ(hall->MaxCustomerCount(), 1);
    plainSeat->ToggleReserve(true);
    // A free VIP seat is no fallback for an ordinary customer; the same request succeeds only once
    // VIP day is on.
    EXPECT_EQ(hall->PickDropZone(false), nullptr);
    GameManagerTestAccess::SetVIPDay(*gm, true);
    EXPECT_EQ(hall->PickDropZone(false), vipSeat);
}

TEST_F(HallTest, TheExtraMoneyUpgradeVisitsTheStageAfterThePopupCloses) {
    ConcertHall* hall = MakeHall();
    GameObject* popupObject = world.CreateObject("Popup");
    auto* popup = popupObject->AddComponent<TestPopup>();
    hall->_upgradePopup.reset(popupObject);
    hall->SetupShop();
    hall->Upgrade(UpgradeType::ExtraMoneyPerCustomer);
    hall->Upgrade(UpgradeType::ExtraMoneyPerCustomer);
    EXPECT_EQ(popup->hides, 2);
    EXPECT_EQ(popup->closed.Count(), 1u);  // one pending handler, for the newer level
    popup->closed.Invoke();
    EXPECT_EQ(CountLines("Band Checkout"), 1);
    // The second upgrade brings the level to 2, which shows the tier at index 1.
    EXPECT_TRUE(hall->bandUpgradeTiers[1]->activeSelf());  // no stage: the tier shows at once
    EXPECT_FALSE(hall->AwaitingPopupClose());
    // Closing the popup again must find nothing pending, so the checkout line stays at one.
    popup->closed.Invoke();
    EXPECT_EQ(CountLines("Band Checkout"), 1);
}

class LifetimeTest : public VenueFixture {
protected:
    // With the tutorial on, SetupShop subscribes to its completed event, which gives these tests a
    // handler to lose.
    LifetimeTest() : VenueFixture({{"ShowTutorial", "true"}}) { autoSpawn = false; }
};

TEST_F(LifetimeTest, AFloorDestroyedUnderLiveSubscriptionsLeavesNothingBehind) {
    GameObject* tutorialObject = world.CreateObject("Tutorial");
    auto* tutorial = tutorialObject->AddComponent<TestTutorial>();
    // The manager must know the tutorial before SetupShop, which is when the venue subscribes.
    GameManagerTestAccess::SetTutorial(*gm, tutorialObject);
    GameObject* popupObject = world.CreateObject("Popup");
    auto* popup = popupObject->AddComponent<TestPopup>();

    ConcertHall* hall = MakeVenue<ConcertHall>();
    hall->_upgradePopup.reset(popupObject);
    hall->SetupShop();
    auto* seat = AddTable<MultipleDropZone>(Vec3{0, 0, 3});
    CustomerController* customer = hall->AddCustomer(false, nullptr);
    ASSERT_TRUE(Seat(customer));
    Serve(seat, burger);
    Run(1.1f);
    // Three ties are live before the floor goes: a seat awaiting cleaning, a tutorial handler and
    // a popup handler.
    ASSERT_TRUE(hall->AwaitingCleaning(seat));
    hall->Upgrade(UpgradeType::ExtraMoneyPerCustomer);
    EXPECT_EQ(tutorial->completed.Count(), 1u);
    ASSERT_EQ(popup->closed.Count(), 1u);

    // The floor goes (a floor switch); the tutorial and the popup stay with the game scene.
    Destroy(mallObject);
    Step();
    Step();
    EXPECT_EQ(tutorial->completed.Count(), 0u);
    EXPECT_EQ(popup->closed.Count(), 0u);
    // Both events are raised after the venue is gone: a handler left behind would run on a
    // destroyed object.
    tutorial->completed.Invoke("AnyStep");
    popup->closed.Invoke();
    Run(1.f);
    EXPECT_EQ(CountLines("Band Checkout"), 0);
    EXPECT_EQ(VenueTally::Get().count(), 0);
}

TEST_F(LifetimeTest, AVenueDestroyedFromItsCustomersFinishIsSafe) {
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    DropZone* zone = AddTable(Vec3{0, 0, 3});
    CustomerController* customer = venue->AddCustomer(false, nullptr);
    ASSERT_TRUE(Seat(customer));
    // The floor goes in the middle of the customer's own notification, so the code that raised it
    // returns into objects that are being destroyed.
    customer->FinishedConsuming.Add([this] { Destroy(mallObject); });
    Serve(zone, burger);
    Run(1.2f);
    EXPECT_EQ(VenueTally::Get().count(), 0);
    EXPECT_EQ(VenueTally::Get().customers(), 0);
    // Served is a running total and keeps its 1, while the counts of venues and customers fall
    // back to 0.
    EXPECT_EQ(VenueTally::Get().served(), 1);
}

TEST_F(LifetimeTest, ASecondSetUpAfterARestartSubscribesOnce) {
    GameObject* tutorialObject = world.CreateObject("Tutorial");
    auto* tutorial = tutorialObject->AddComponent<TestTutorial>();
    GameManagerTestAccess::SetTutorial(*gm, tutorialObject);
    // Each visit sets the venue up twice and then destroys it. The handler count must go 1, 0, 1,
    // 0, so neither a repeated setup nor an earlier visit adds one.
    for (int visit = 0; visit < 2; ++visit) {
        Restaurant* venue = MakeVenue();
        venue->SetupShop();
        venue->SetupShop();
        EXPECT_EQ(tutorial->completed.Count(), 1u);
        Run(3.f);
        Destroy(mallObject);
        Step();
        EXPECT_EQ(tutorial->completed.Count(), 0u);
    }
}

}  // namespace
