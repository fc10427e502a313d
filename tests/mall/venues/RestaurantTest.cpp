// Seated customers at the restaurant: the item choice, the pay rule, patience, the VIP limit and VIP day.
#include <limits>
#include <set>

#include "VenueFixture.h"

using namespace engine;
using namespace venues_test;

namespace {

// Checks which item a restaurant orders, what a customer pays, how long it waits and how VIPs are
// counted. The tutorial, leaving customers and automatic spawning are off by default; a test that
// needs leaving customers changes the remote value before it makes the venue. Two tables of cases
// cover item choice and pay without seating anyone. The other tests mostly lead customers through
// adding, seating, serving and leaving, and compare the venue's orders, reservations and VIP count
// with VenueTally and the manager's earnings.
class RestaurantTest : public VenueFixture {
protected:
    RestaurantTest() : VenueFixture({{"ShowTutorial", "false"}, {"LeavingRestaurantCustomers", "false"}}) {
        autoSpawn = false;
    }
};

// ---- the item choice ----

struct ChoiceCase {
    const char* name;
    int tables;
    std::vector<int> ordered;  // kinds (by index of A, B, C) ordered at the first tables
    std::set<int> allowed;     // kinds the next order may be
};

// Adds the parameter to the restaurant fixture through WithParamInterface, as the fixture already
// brings the gtest base class.
class ItemChoiceTest : public RestaurantTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ItemChoiceTest, OrdersSpreadOverKindsWhileTablesAreShort) {
    std::vector<ResourceConfigPtr> kinds{MakeKind("A", 1), MakeKind("B", 1), MakeKind("C", 1)};
    Restaurant* venue = MakeVenue("FirstMall", kinds);
    venue->SetupShop();
    std::vector<DropZone*> zones;
    for (int i = 0; i < GetParam().tables; ++i) zones.push_back(AddTable(Vec3{-6.f + 2.f * i, 0, 3}));
    // Places the orders directly, without customers, so the tables in front count as taken by the
    // given kinds.
    for (size_t i = 0; i < GetParam().ordered.size(); ++i)
        venue->PreCustomerAssign(zones[i], kinds[GetParam().ordered[i]], false);
    std::set<int> drawn;
    // The choice is random, so it is drawn 200 times; a permitted kind that never turns up is then
    // practically impossible. Drawing places no order, so each draw sees the same tables.
    for (int draw = 0; draw < 200; ++draw) {
        ResourceConfigPtr kind = venue->GetNextResource(zones.back());
        // A kind outside the list, or none, gets index 3, which is in no allowed set and fails the
        // comparison.
        drawn.insert(static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin()));
    }
    EXPECT_EQ(drawn, GetParam().allowed);
}

// While the free tables don't outnumber the kinds not yet ordered, only those kinds may come.
// Three tables with A ordered leave 2 free for B and C, so A is barred. Five tables leave 4 free
// for the same two, so any kind may come. With all three kinds ordered none is missing, and again
// any may come.
INSTANTIATE_TEST_SUITE_P(
    Tables, ItemChoiceTest,
    ::testing::Values(ChoiceCase{"TwoFreeOneOrdered", 3, {0}, {1, 2}}, ChoiceCase{"FourFreeOneOrdered", 5, {0}, {0, 1, 2}},
                      ChoiceCase{"OneFreeAllOrdered", 4, {0, 1, 2}, {0, 1, 2}},
                      ChoiceCase{"OneFreeTwoOrdered", 3, {0, 2}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestaurantTest, AForcedKindWinsAndNoKindMeansNoCustomer) {
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    DropZone* zone = AddTable(Vec3{0, 0, 3});
    // Fries is made after the venue and isn't among its supplies, so only the table's forced kind
    // can produce it.
    ResourceConfigPtr fries = MakeKind("Fries", 2);
    zone->_forceResourceRequirement = fries;
    EXPECT_EQ(venue->GetNextResource(zone), fries);
    zone->_forceResourceRequirement = nullptr;
    venue->HideAllSupplies();
    EXPECT_EQ(venue->GetNextResource(zone), nullptr);
    // A customer without an item is not created, and the attempt must leave neither an order nor a
    // reserved table behind.
    EXPECT_EQ(venue->AddCustomer(false), nullptr);
    EXPECT_TRUE(venue->Orders().empty());
    EXPECT_FALSE(zone->Reserved());
    CustomerController* forced = venue->AddCustomer(false, fries);  // the tutorial's forced serve
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(venue->Orders().at(zone), fries);
    EXPECT_EQ(venue->CustomerCount(), 1);
}

// ---- the pay rule ----

struct PayCase {
    const char* name;
    int resourceOverride;  // 0: no resource override entry
    // 0 stands for no override, so the item's own price of 5 applies.
    int sellOverride;
    int extraMoneyLevel;  // bonus 0, 2, 4
    bool vip;
    int expected;
};

class PayRuleTest : public RestaurantTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayRuleTest, PriceOverrideBonusAndVipMultiplier) {
    const PayCase& c = GetParam();
    MallOverride mallEntry;
    mallEntry._id = "FirstMall";
    ShopOverride shop;
    shop._id = "Restaurant";
    shop._individualSellPriceOverride = c.sellOverride;
    if (c.resourceOverride != 0) shop._resourcePriceOverrides.push_back(ResourceOverride{"Burger", c.resourceOverride});
    mallEntry._shopOverrides.push_back(shop);
    prices->_mallOverrides.push_back(mallEntry);
    // Stored before the venue is made, so that its upgrade starts at this level.
    PlayerPrefs::SetInt("Restaurant_ExtraMoney", c.extraMoneyLevel);
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    EXPECT_EQ(venue->CustomerPay(*burger, c.vip), c.expected);
}

constexpr int kIntMax = std::numeric_limits<int>::max();
// The bonus is 2 per level and is added before the VIP factor of 3: (12 + 2) * 3 = 42, where
// multiplying first would give 38. A negative result ends at 0, and one beyond the int range stays
// at the largest int instead of wrapping around.
INSTANTIATE_TEST_SUITE_P(
    Prices, PayRuleTest,
    ::testing::Values(PayCase{"ItemPrice", 0, 0, 0, false, 5}, PayCase{"SellPriceOverride", 0, 12, 0, false, 12},
                      PayCase{"ResourceOverrideWins", 7, 12, 0, false, 7}, PayCase{"BonusAdded", 0, 0, 2, false, 9},
                      PayCase{"VipMultipliesPriceAndBonus", 0, 12, 1, true, 42},
                      PayCase{"NegativeOverrideTakesNothing", -50, 0, 1, true, 0},
                      PayCase{"HugeOverrideIsKeptWithinTheWallet", kIntMax, 0, 2, true, kIntMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestaurantTest, AVipServedByAWorkerEarnsAutomatedAndMultiplied) {
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    DropZone* zone = AddTable(Vec3{0, 0, 3});
    CustomerController* customer = venue->AddCustomer(true, nullptr);
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(venue->VipCount(), 1);
    ASSERT_TRUE(Seat(customer));
    // Marks the delivery as made by a worker. It is set before Serve because the pay is worked out
    // during the delivery.
    zone->Deposit()->_lastServedAutomated = true;
    Serve(zone, burger);
    const auto& earnings = GameManagerTestAccess::Earnings(*gm);
    ASSERT_EQ(earnings.size(), 1u);
    EXPECT_EQ(earnings[0].Amount(), 15);
    // The types are flags joined in one value, so the equality also rules out any extra flag.
    EXPECT_EQ(earnings[0].EarningType(), EarningType::Customer | EarningType::VIP | EarningType::Automated);
    // The customer pays on delivery, so the earning is already there while it is still consuming.
    EXPECT_TRUE(customer->Consuming());
    EXPECT_EQ(VenueTally::Get().served(), 1);
    EXPECT_EQ(VenueTally::Get().earned(), 15);
    // After the consume time it leaves, the table is free again and the VIP count falls.
    Run(1.1f);
    EXPECT_EQ(customer->State(), CustomerState::Leaving);
    EXPECT_FALSE(zone->Reserved());
    EXPECT_FALSE(zone->HasJobs());
    EXPECT_TRUE(venue->Orders().empty());
    EXPECT_EQ(venue->VipCount(), 0);
    // The reference turns empty when the customer is destroyed; the raw pointer couldn't show
    // that.
    Ref<CustomerController> leaving(customer);
    ASSERT_TRUE(StepUntil([&] { return !leaving; }));
    EXPECT_EQ(venue->CustomerCount(), 0);
}

// ---- patience ----

TEST_F(RestaurantTest, WithoutLeavingCustomersAnUnservedCustomerWaitsOn) {
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    AddTable(Vec3{0, 0, 3});
    CustomerController* customer = venue->AddCustomer(false, nullptr);
    ASSERT_TRUE(Seat(customer));
    EXPECT_FALSE(customer->Waiting());
    // Five times the patience of 2 s, so a wait that had started by mistake would have ended.
    Run(10.f);
    EXPECT_EQ(customer->State(), CustomerState::OnTable);
    EXPECT_TRUE(customer->Sitting());
}

TEST_F(RestaurantTest, WithLeavingCustomersPatienceEndsUnservedAndServiceStopsIt) {
    // Changed before MakeVenue, so the venue and its customers start with leaving switched on.
    remote->values["LeavingRestaurantCustomers"] = "true";
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    DropZone* first = AddTable(Vec3{-3, 0, 3});
    DropZone* second = AddTable(Vec3{3, 0, 3});
    CustomerController* a = venue->AddCustomer(false, nullptr);
    CustomerController* b = venue->AddCustomer(false, nullptr);
    ASSERT_TRUE(Seat(a));
    ASSERT_TRUE(Seat(b));
    EXPECT_TRUE(a->Waiting());
    // Asks the customer for its table, as the test doesn't assume which of the two got which.
    Serve(a->TargetDropZone(), burger);
    EXPECT_FALSE(a->Waiting());
    Run(2.1f);  // patience 2 s
    EXPECT_EQ(b->State(), CustomerState::Leaving);
    EXPECT_EQ(VenueTally::Get().served(), 1);
    // Both tables are free for different reasons: one customer finished its meal within the 2.1 s,
    // the other ran out of patience.
    EXPECT_FALSE(first->Reserved());
    EXPECT_FALSE(second->Reserved());
    EXPECT_FALSE(a->Waiting());  // standing up to leave starts no new wait
    // A late delivery to the abandoned table pays nobody.
    Serve(b->TargetDropZone(), burger);
    EXPECT_EQ(VenueTally::Get().served(), 1);
}

// ---- VIPs ----

TEST_F(RestaurantTest, TheVipTimerKeepsItsLimitAndVipDayNeverDrivesTheCountBelowZero) {
    Restaurant* venue = MakeVenue();
    venue->_maxVipPerTable = 0.25f;  // 4 tables: one VIP
    // One attempt per second, so the 4 s below give the timer time for more VIPs than the limit of
    // 4 * 0.25 = 1 allows.
    venue->_minVipInterval = venue->_maxVipInterval = 1;
    venue->SetupShop();
    for (int i = 0; i < 4; ++i) AddTable(Vec3{-6.f + 4.f * i, 0, 3});
    Run(4.f);
    EXPECT_EQ(venue->MaxVipCount(), 1);
    EXPECT_EQ(venue->VipCount(), 1);
    EXPECT_EQ(venue->CustomerCount(), 0);  // timer customers stay outside the venue's set
    // A seated ordinary customer, made VIP by the VIP day without being counted.
    CustomerController* plain = venue->AddCustomer(false, nullptr);
    ASSERT_TRUE(Seat(plain));
    GameManagerTestAccess::SetVIPDay(*gm, true);
    venue->SetAllCustomersVIP();
    EXPECT_TRUE(plain->IsVIP());
    // Every new customer is a VIP during the day, above the limit.
    CustomerController* dayVip = dynamic_cast<CustomerController*>(venue->AddCustomer(false));
    ASSERT_NE(dayVip, nullptr);
    EXPECT_TRUE(dayVip->IsVIP());
    // The timer's VIP and the new one make 2; the customer turned into a VIP by the day isn't
    // counted.
    EXPECT_EQ(venue->VipCount(), 2);
    Serve(plain->TargetDropZone(), burger);
    Run(1.1f);
    EXPECT_EQ(venue->VipCount(), 2);  // the uncounted VIP left without lowering it
    ASSERT_TRUE(Seat(dayVip));
    Serve(dayVip->TargetDropZone(), burger);
    Run(1.1f);
    // The day's new VIP was counted when it came, so its leaving takes one off and the timer's VIP
    // remains.
    EXPECT_EQ(venue->VipCount(), 1);
}

TEST_F(RestaurantTest, VipDaySkipsCustomersGoneMeanwhile) {
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    for (int i = 0; i < 3; ++i) AddTable(Vec3{-4.f + 4.f * i, 0, 3});
    std::vector<CustomerController*> c;
    for (int i = 0; i < 3; ++i) c.push_back(venue->AddCustomer(false, nullptr));
    GameManagerTestAccess::SetVIPDay(*gm, true);
    venue->SetAllCustomersVIP();
    EXPECT_TRUE(c[0]->IsVIP());
    // The change goes through the customers one at a time, 0.2 s apart, so only the first has
    // changed yet and the second can still be destroyed before its turn.
    EXPECT_FALSE(c[1]->IsVIP());
    Ref<CustomerController> third(c[2]);
    Destroy(&c[1]->gameObject());
    // Long enough for both remaining turns, so the gap left by the destroyed customer must not
    // stop the third from changing.
    Run(0.5f);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->IsVIP());
    EXPECT_EQ(venue->VipCount(), 0);
}

TEST_F(RestaurantTest, VipDayTakesEveryCustomerInTurnVipsIncluded) {
    Restaurant* venue = MakeVenue();
    venue->SetupShop();
    for (int i = 0; i < 3; ++i) AddTable(Vec3{-4.f + 4.f * i, 0, 3});
    CustomerController* vip = venue->AddCustomer(true, nullptr);
    CustomerController* first = venue->AddCustomer(false, nullptr);
    CustomerController* second = venue->AddCustomer(false, nullptr);
    ASSERT_TRUE(vip && first && second);
    ASSERT_TRUE(vip->IsVIP());
    GameManagerTestAccess::SetVIPDay(*gm, true);
    venue->SetAllCustomersVIP();
    EXPECT_FALSE(first->IsVIP()) << "the VIP takes its turn, the first 0.2 s";
    // Turns come at 0, 0.2 and 0.4 s in the order the customers were added. At 0.25 s the second
    // turn is over and the third is not; the next 0.2 s reach 0.45 s and cover it.
    Run(0.25f);
    EXPECT_TRUE(first->IsVIP());
    EXPECT_FALSE(second->IsVIP());
    Run(0.2f);
    EXPECT_TRUE(second->IsVIP());
    EXPECT_EQ(venue->VipCount(), 1) << "only the VIP the venue made is counted";
}

}  // namespace
