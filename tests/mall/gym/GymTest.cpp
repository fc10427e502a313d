// The shipped gym on a small floor: its stations and water shelf, the water shelf choice, a workout
// waiting for its item, the water step (about half of the customers; a bottle or a timeout), the VIP
// count and the stations' handlers after many customers, a gym without a shelf, and lifetimes.
#include "characters/customers/GymCustomerController.h"
#include "items/CapacityIndicator.h"
#include "items/InventoryVisualizer.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/Shelf.h"
#include "mall/venues/TemplateVenueFixture.h"
#include "mall/venues/gym/Gym.h"
#include "mall/venues/gym/GymTally.h"
#include "mall/venues/gym/WorkoutZone.h"
#include "platform/runtime/Random.h"

using namespace engine;
using namespace venues_test;

namespace {

class GymTest : public TemplateVenueFixture {
protected:
    Gym* Place() {
        gym = PlaceVenue<Gym>("Venues/Gym");
        return gym;
    }
    bool Open() { return gym && TemplateVenueFixture::SetUp(*gym); }
    WorkoutZone* StationOf(WorkoutType type) {
        for (WorkoutZone* z : Zones<WorkoutZone>())
            if (z->Workout() == type) return z;
        return nullptr;
    }
    Shelf* ShippedShelf() { return gym->Shelves().empty() ? nullptr : gym->Shelves()[0].get(); }
    void StockShelf(Shelf& shelf, int n) { shelf.Inventory()->AddResource(nullptr, shelf.Resource(), n); }
    // One treadmill takes every customer, who comes in at its seat, and a workout is short (the
    // lift would wait for a dumbbell nobody brings).
    void Quick(float waterWait) {
        shopConfig->_baseCustomerConsumeDuration = 0.05f;
        gym->_config = shopConfig;
        config->_customerMaxWaitDuration = waterWait;
    }
    void OneTreadmill() {
        std::vector<WorkoutZone*> stations = Zones<WorkoutZone>();
        WorkoutZone* kept = nullptr;
        for (WorkoutZone* z : stations)
            if (!kept && z->Workout() == WorkoutType::Treadmill) kept = z;
        OnlyFree(kept);
        gym->_customerSpawnPoint.reset(kept->NpcSlot());
    }
    size_t Paid() const { return GameManagerTestAccess::Earnings(*gm).size(); }
    // Keeps every free station busy until `total` customers came; answers when all have left.
    bool Cycle(int total, float vipShare = 0.f, float seconds = 3000.f) {
        int made = 0;
        int vips = 0;
        return StepUntil(
            [&] {
                // One at a time, hurrying: two agents heading for the door's point can keep each other
                // off it, and only an agent on the point has arrived.
                while (made < total && gym->MaxCustomerCount() > 0 && gym->CustomerCount() == 0) {
                    const bool vip = static_cast<float>(vips) < vipShare * static_cast<float>(made + 1);
                    auto* c = dynamic_cast<GymCustomerController*>(gym->AddCustomer(vip, nullptr));
                    if (!c) break;
                    c->MovementSystem()->SetMaxSpeed(12);
                    c->MovementSystem()->Agent()->acceleration = 200;
                    vips += vip;
                    ++made;
                }
                return made == total && gym->CustomerCount() == 0;
            },
            seconds);
    }

    Gym* gym = nullptr;
};

TEST_F(GymTest, TheShippedGymBuildsItsStationsAndListsItsWaterShelf) {
    ASSERT_NE(Place(), nullptr);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Zones<WorkoutZone>().size(), 3u);
    WorkoutZone* lift = StationOf(WorkoutType::Lift);
    ASSERT_NE(lift, nullptr);
    EXPECT_TRUE(lift->requireResource);
    EXPECT_TRUE(lift->HasJobs());
    WorkoutZone* treadmill = StationOf(WorkoutType::Treadmill);
    ASSERT_NE(treadmill, nullptr);
    EXPECT_TRUE(treadmill->HasResource());
    EXPECT_FALSE(treadmill->HasJobs());  // nothing to bring to a treadmill
    ASSERT_EQ(gym->Shelves().size(), 1u);
    Shelf* shelf = ShippedShelf();
    // The shelf's serving zone is work for the workers too, but never a customer's station.
    EXPECT_EQ(gym->DropPoints().size(), 4u);
    EXPECT_EQ(gym->MaxCustomerCount(), 3);
    StockShelf(*shelf, 2);
    EXPECT_EQ(shelf->Indicator()->Label(), "2/6");
    EXPECT_EQ(gym->PriceResource()->resourceName, "Water");
}

// ---- the water shelf choice ----

struct ShelfCase {
    const char* name;
    std::vector<bool> stocked;  // shelves at 2, 4 and 6 units from the point
    int expected;
};

class WaterShelfTest : public GymTest, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(WaterShelfTest, TheNearestStockedShelfElseTheNearest) {
    ASSERT_NE(Place(), nullptr);
    const Vec3 point = kVenueOrigin + Vec3{-20, 0, 0};
    std::vector<Shelf*> shelves;
    // Listed out of distance order: the choice sorts them.
    for (float d : {6.f, 2.f, 4.f}) {
        GameObject* g = world.CreateObject("Shelf", &gym->transform());
        g->transform().setPosition(point + Vec3{0, 3, d});  // height plays no part
        auto* stock = g->AddComponent<StaticInventory>();
        auto* sales = g->AddComponent<ResourceDispenser>();
        sales->_resource = MakeKind("Water", 1);
        stock->SetCapacity(sales->_resource, 3);
        auto* shelf = g->AddComponent<Shelf>();
        shelf->_inventory.reset(stock);
        shelf->_dispenser.reset(sales);
        shelves.push_back(shelf);
    }
    std::vector<Shelf*> byDistance{shelves[1], shelves[2], shelves[0]};
    ASSERT_TRUE(Open());
    for (size_t i = 0; i < byDistance.size(); ++i)
        if (GetParam().stocked[i]) StockShelf(*byDistance[i], 1);
    EXPECT_EQ(gym->GetClosestOrFullWaterShelf(point), byDistance[static_cast<size_t>(GetParam().expected)]);
}

INSTANTIATE_TEST_SUITE_P(Stock, WaterShelfTest,
                         ::testing::Values(ShelfCase{"NoneStocked", {false, false, false}, 0},
                                           ShelfCase{"OnlyTheFarthest", {false, false, true}, 2},
                                           ShelfCase{"MiddleAndFarthest", {false, true, true}, 1},
                                           ShelfCase{"AllStocked", {true, true, true}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a visit ----

TEST_F(GymTest, ALiftWaitsForItsDumbbellAndEachVisitPaysUnlessTheBottleNeverCame) {
    ASSERT_NE(Place(), nullptr);
    ASSERT_TRUE(Open());
    WorkoutZone* lift = StationOf(WorkoutType::Lift);
    OnlyFree(lift);
    config->_customerMaxWaitDuration = 10;  // the shelf's zone finds a customer within its 2 s sweep
    Random::InitState(7);
    auto* first = dynamic_cast<GymCustomerController*>(gym->AddCustomer(false, nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(StepUntil([&] { return first->State() == CustomerState::OnTable; }));
    Run(2.f);
    EXPECT_FALSE(first->WorkingOut());  // no patience before the workout
    ASSERT_NE(lift->progressIndicator.get(), nullptr);
    EXPECT_TRUE(lift->progressIndicator->Shown());
    EXPECT_EQ(lift->progressIndicator->Icon(), "Dumbbell");
    lift->Deposit()->Inventory()->AddResource(nullptr, lift->Resource(), 1);
    lift->Deposit()->_lastServedAutomated = true;
    lift->RequirementsSatisfied.Invoke(lift, lift->Resource());
    Step(kDt);
    EXPECT_TRUE(first->WorkingOut());
    EXPECT_TRUE(first->Character()->Animator()->GetBool("Lift"));
    EXPECT_EQ(lift->RequirementsSatisfied.SlotCount(), 0u);  // the customer's handler went with the workout
    ASSERT_TRUE(StepUntil([&] { return !first->WorkingOut(); }, 5.f));
    EXPECT_EQ(lift->Deposit()->Inventory()->GetAmount(lift->Resource()), 0);  // the station empties itself
    EXPECT_FALSE(first->Character()->Animator()->GetBool("Lift"));
    Ref<GymCustomerController> firstRef(first);
    ASSERT_TRUE(StepUntil([&] { return !firstRef; }, 60.f));

    // Then one customer after another on a treadmill, the shelf stocked for every other one.
    for (const Ref<DropZone>& z : gym->DropPoints()) z->ToggleReserve(false);
    OnlyFree(StationOf(WorkoutType::Treadmill));
    Shelf* shelf = ShippedShelf();
    int wentForWater = 0, stayed = 0;
    for (int i = 0; i < 8; ++i) {
        const bool stock = i % 2 == 0;
        if (stock) StockShelf(*shelf, 1);
        const size_t paidBefore = Paid();
        auto* c = dynamic_cast<GymCustomerController*>(gym->AddCustomer(false, nullptr));
        ASSERT_NE(c, nullptr);
        Ref<GymCustomerController> ref(c);
        bool water = false;
        ASSERT_TRUE(StepUntil([&] {
            water = water || (ref && ref->State() == CustomerState::MovingToWater);
            return !ref;
        }, 90.f));
        (water ? wentForWater : stayed) += 1;
        const bool paid = Paid() > paidBefore;
        EXPECT_EQ(paid, !water || stock) << "customer " << i;
        if (paid) {
            EXPECT_EQ(GameManagerTestAccess::Earnings(*gm).back().Amount(), gym->CustomerPay(*gym->PriceResource(), false));
        }
        shelf->Inventory()->ResetInventory(false);
    }
    EXPECT_GT(wentForWater, 0);
    EXPECT_GT(stayed, 0);
    EXPECT_EQ(GymTally::Get().workouts(), static_cast<int>(Paid()));
}

// The lift hides its dumbbell while the customer holds its own; the workout's end must return it to
// the pool, or every workout leaves one more prop in use under the station.
TEST_F(GymTest, EveryLiftWorkoutHandsItsDumbbellBackToThePool) {
    ASSERT_NE(Place(), nullptr);
    Quick(0.05f);
    ASSERT_TRUE(Open());
    WorkoutZone* lift = StationOf(WorkoutType::Lift);
    ASSERT_NE(lift, nullptr);
    OnlyFree(lift);
    gym->_customerSpawnPoint.reset(lift->NpcSlot());
    InventoryVisualizer* shown = lift->inventoryVisualizer.get();
    ASSERT_NE(shown, nullptr);
    const ResourceConfigPtr dumbbell = lift->Resource();
    auto inUse = [&] {
        int n = 0;
        for (Prop* p : PropPool::PropsOf(dumbbell.get())) n += p->InUse ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* c = dynamic_cast<GymCustomerController*>(gym->AddCustomer(false, nullptr));
        ASSERT_NE(c, nullptr);
        Ref<GymCustomerController> ref(c);
        ASSERT_TRUE(StepUntil([&] { return ref->State() == CustomerState::OnTable; }));
        // A delivery: the unit and its prop arrive together.
        Prop* prop = PropPool::GetProp(dumbbell);
        ASSERT_NE(prop, nullptr);
        lift->Deposit()->Inventory()->AddResource(nullptr, dumbbell, 1);
        ASSERT_TRUE(shown->AddItem(prop, nullptr, false, false));
        lift->RequirementsSatisfied.Invoke(lift, dumbbell);
        ASSERT_TRUE(StepUntil([&] { return ref->WorkingOut(); }, 2.f));
        EXPECT_FALSE(prop->gameObject().activeSelf()) << "the customer lifts its own dumbbell";
        ASSERT_TRUE(StepUntil([&] { return !ref->WorkingOut(); }, 2.f));
        EXPECT_EQ(inUse(), 0);
        EXPECT_EQ(shown->ItemCount(), 0);
        ASSERT_TRUE(StepUntil([&] { return !ref; }, 60.f));
    }
    EXPECT_EQ(PropPool::PropsOf(dumbbell.get()).size(), 1u) << "the same dumbbell comes out of the pool each time";
}

// ---- many customers ----

TEST_F(GymTest, AboutHalfGoForWaterAndVipsAndHandlersDoNotPileUp) {
    ASSERT_NE(Place(), nullptr);
    Quick(0.05f);
    ASSERT_TRUE(Open());
    OneTreadmill();
    Random::InitState(12345);
    ASSERT_TRUE(Cycle(20, 0.5f));
    EXPECT_EQ(gym->VipCount(), 0);  // every VIP that left lowered it
    std::vector<size_t> handlers;
    for (WorkoutZone* z : Zones<WorkoutZone>()) handlers.push_back(z->RequirementsSatisfied.SlotCount());
    ASSERT_TRUE(Cycle(980));
    for (size_t i = 0; i < handlers.size(); ++i) EXPECT_EQ(Zones<WorkoutZone>()[i]->RequirementsSatisfied.SlotCount(), handlers[i]);
    EXPECT_EQ(gym->VipCount(), 0);
    const int timeouts = GymTally::Get().waterTimeouts();  // the shelf is empty: every trip for water times out
    EXPECT_GT(timeouts, 450);
    EXPECT_LT(timeouts, 550);
    EXPECT_EQ(GymTally::Get().workouts() + timeouts, 1000);
    EXPECT_EQ(VenueTally::Get().served(), GymTally::Get().workouts());
}

TEST_F(GymTest, WithoutAShelfEveryWorkoutPaysAsWithoutWater) {
    ASSERT_NE(Place(), nullptr);
    for (Shelf* shelf : gym->GetComponentsInChildren<Shelf>(true)) Destroy(&shelf->gameObject());
    Step(kDt);
    Quick(0.05f);
    ASSERT_TRUE(Open());
    OneTreadmill();
    EXPECT_TRUE(gym->Shelves().empty());
    ASSERT_TRUE(Cycle(40));
    EXPECT_EQ(GymTally::Get().workouts(), 40);
    EXPECT_EQ(GymTally::Get().waterTimeouts(), 0);
    EXPECT_EQ(Paid(), 40u);
}

// ---- lifetimes ----

TEST_F(GymTest, AGymDestroyedMidWorkoutOrMidWaterWaitTakesItsCustomersQuietly) {
    ASSERT_NE(Place(), nullptr);
    Quick(30.f);
    shopConfig->_baseCustomerConsumeDuration = 3.f;
    ASSERT_TRUE(Open());
    Random::InitState(3);
    std::vector<Ref<GymCustomerController>> customers;
    for (int i = 0; i < 3; ++i) customers.emplace_back(dynamic_cast<GymCustomerController*>(gym->AddCustomer(false, nullptr)));
    StationOf(WorkoutType::Lift)->Deposit()->Inventory()->AddResource(nullptr, MakeKind("Other", 1), 0);
    // Until one works out and another waits at the shelf (new customers keep the stations busy).
    ASSERT_TRUE(StepUntil([&] {
        while (gym->MaxCustomerCount() > 0) customers.emplace_back(dynamic_cast<GymCustomerController*>(gym->AddCustomer(false, nullptr)));
        bool working = false, waiting = false;
        for (auto& c : customers) {
            working = working || (c && c->WorkingOut());
            waiting = waiting || (c && c->State() == CustomerState::MovingToWater);
        }
        return working && waiting;
    }, 120.f));
    Destroy(&gym->gameObject());
    Run(5.f);
    for (auto& c : customers) EXPECT_FALSE(c);
}

}  // namespace
