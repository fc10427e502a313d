// What a worker chooses from one scan of the venue's zones, and the gathering and serving that follow.
#include "WorkerFixture.h"
#include "core/utils/Misc.h"

using namespace engine;
using namespace workers_test;
using State = WorkerController::WorkerState;

namespace {

class WorkerTest : public WorkerFixture {};

// ---- one scan ----

enum class ZoneKind { Table, DirtySeat, PendingSeat };
// Burger and Tea are indices into the array of kinds built in the test and must match its order.
// None is not an index, so it has to be tested before any lookup.
enum Kind { Burger = 0, Tea = 1, None = -1 };

struct ScanCase {
    const char* name;
    ZoneKind zone;
    std::vector<std::pair<Kind, int>> rows;     // the zone's requirements, in row order
    std::vector<std::pair<Kind, int>> carried;  // what the worker holds when it first scans
    // The venue's base stack size, which limits how much the worker can hold.
    int stack;
    State state;                                 // right after the first scan
    Kind delivering;
    std::vector<std::pair<Kind, int>> wants;    // the wants the scan gathered
};

class ScanTest : public WorkerTest, public ::testing::WithParamInterface<ScanCase> {};

// The zone, its rows and the carried load are all complete before the first frame, so the one scan
// sees the whole situation at once.
TEST_P(ScanTest, ChoosesWhatTheZoneAndTheLoadCallFor) {
    const ScanCase& c = GetParam();
    shopConfig->_baseWorkerStack = c.stack;
    MakeWorkerVenue();
    const ResourceConfigPtr kinds[] = {burger, tea};
    DropZone* zone = nullptr;
    if (c.zone == ZoneKind::Table) {
        zone = AddServedTable(Vec3{0, 0, 4});
    } else {
        auto* seat = AddServedTable<MultipleDropZone>(Vec3{0, 0, 4});
        seat->PickNpcSlot();
        seat->ToggleTrash(true, 0);
        // The mark is set directly, as if another worker had claimed the seat. In the DirtySeat
        // case it stays false and the seat is free to take.
        seat->pendingCleaning = c.zone == ZoneKind::PendingSeat;
        zone = seat;
    }
    for (auto [kind, n] : c.rows) zone->AddJob(kinds[kind], n);
    WorkerControllerV2* worker = Hire();
    ASSERT_NE(worker, nullptr);
    // The load goes straight into the inventory, without a trip to a supply zone.
    for (auto [kind, n] : c.carried) ASSERT_TRUE(worker->Inventory()->AddResource(nullptr, kinds[kind], n));
    // One frame is all that may pass, because later scans add to the wants and could change the
    // state.
    Step(kDt);  // the worker starts and scans

    EXPECT_EQ(worker->State(), c.state);
    EXPECT_EQ(worker->DeliveringResource(), c.delivering == None ? nullptr : kinds[c.delivering]);
    // A target is checked just in the two states that need one; for the others the case makes no
    // claim about it.
    if (c.state == State::Delivering || c.state == State::Cleaning) {
        EXPECT_EQ(worker->TargetDropZone(), zone);
    }
    if (c.state == State::Delivering) {
        EXPECT_EQ(worker->Relocator(), zone->Deposit());
    }
    std::vector<std::pair<ResourceConfigPtr, int>> wants;
    for (auto [kind, n] : c.wants) wants.emplace_back(kinds[kind], n);
    // The lists are compared in order, so the wants have to follow the order of the zone's rows.
    EXPECT_EQ(worker->Requirements(), wants);
}

// The wants show how far a scan got. A full stack of 2 teas still records the 1 burger before the
// worker gives up and idles, whereas both seat cases leave the list empty although the seat has a
// burger row, so their rows are never read.
INSTANTIATE_TEST_SUITE_P(
    Zones, ScanTest,
    ::testing::Values(
        // Rows before the carried kind only add to the wants; the carried kind is served first.
        ScanCase{"CarriedKindServedFirst", ZoneKind::Table, {{Tea, 3}, {Burger, 1}}, {{Burger, 1}}, 4, State::Delivering,
                 Burger, {{Tea, 3}}},
        ScanCase{"EmptyHandsGather", ZoneKind::Table, {{Burger, 2}, {Tea, 1}}, {}, 4, State::Supplying, None,
                 {{Burger, 2}, {Tea, 1}}},
        // Full of what nobody wants: no trip, the worker stays idle.
        ScanCase{"FullOfUnwantedStaysIdle", ZoneKind::Table, {{Burger, 1}}, {{Tea, 2}}, 2, State::Idle, None,
                 {{Burger, 1}}},
        ScanCase{"DirtySeatBeforeServing", ZoneKind::DirtySeat, {{Burger, 1}}, {{Burger, 1}}, 4, State::Cleaning, None, {}},
        // Another worker is cleaning it: neither cleaned twice nor served while its deposit is off.
        ScanCase{"PendingSeatLeftAlone", ZoneKind::PendingSeat, {{Burger, 1}}, {{Burger, 1}}, 4, State::Idle, None, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerTest, RepeatedScansAddToTheWantsUntilTheWorkerReturnsToIdle) {
    // A stack of 1 is filled by the single tea added below, which nobody wants. The worker can
    // neither serve nor fetch, so it keeps scanning from Idle.
    shopConfig->_baseWorkerStack = 1;
    MakeWorkerVenue();
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(burger, 2);
    WorkerControllerV2* worker = Hire();
    ASSERT_TRUE(worker->Inventory()->AddResource(nullptr, tea, 1));
    Run(27 * kDt);  // the first scan at frame 1 and two more, 12 frames apart
    EXPECT_EQ(worker->State(), State::Idle);
    ASSERT_EQ(worker->Requirements().size(), 1u);
    // The scans fall on frames 1, 13 and 25, and each adds the same row of 2 burgers: 3 x 2 = 6.
    // The next would come at frame 37, after the run has ended.
    EXPECT_EQ(worker->Requirements()[0].second, 6);
}

// ---- gathering and serving ----

TEST_F(WorkerTest, GathersTheWantedAmountThenServesItAndTheCustomerPaysAsAutomated) {
    // The stack holds 5 while the table wants 3, so the two possible reasons for leaving the
    // supply zone can be told apart.
    shopConfig->_baseWorkerStack = 5;
    MakeWorkerVenue();
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(tea, 3);
    WorkerControllerV2* worker = Hire();
    // The position is kept so that the check below can show the worker was still at the zone in
    // the frame it stopped supplying.
    const Vec3 supply = restaurant->GetSupplyZoneForResource(tea.get())->transform().position();

    ASSERT_TRUE(StepUntil([&] { return worker->State() == State::Supplying; }, 1.f));
    EXPECT_EQ(worker->CurrentSupplyZone(), restaurant->GetSupplyZoneForResource(tea.get()));
    // It waits in the zone until it holds three, not until it is full.
    ASSERT_TRUE(StepUntil([&] { return worker->State() != State::Supplying; }, 15.f));
    EXPECT_EQ(worker->Inventory()->GetAmount(tea), 3);
    EXPECT_LT(navtest::Dist2D(worker->transform().position(), supply), 2.f);
    for (const ItemEntry& e : worker->InventoryVisualizer()->Items()) {
        ASSERT_NE(e.obj.get(), nullptr);
        // The mark is on every prop the worker picked up, and it is what later makes the payment
        // count as automated.
        EXPECT_TRUE(e.obj->automated);
    }
    ASSERT_TRUE(StepUntil([&] { return !zone->Deposit()->HasRequirements(); }, 15.f));
    EXPECT_EQ(worker->Inventory()->GetAmount(tea), 0);
    // Deliveries are counted by the piece: one trip with three teas gives 3, both for this worker
    // and in the shared tally.
    EXPECT_EQ(worker->Deliveries(), 3);
    EXPECT_EQ(WorkerTally::Get().deliveries(), 3);
    EXPECT_TRUE(zone->Deposit()->LastServedAutomated());
    ASSERT_TRUE(StepUntil([&] { return worker->State() == State::Idle; }, 1.f));
    // Returning to Idle has to drop the deposit, or the worker would keep pointing at a table it
    // has finished with.
    EXPECT_EQ(worker->Relocator(), nullptr);
}

TEST_F(WorkerTest, ASeatedCustomerIsServedByTheWorkerAndPaysWithTheAutomatedMark) {
    // Burger is the one kind on offer, so the seated customer cannot ask for something the test
    // does not expect.
    MakeWorkerVenue({burger});
    AddServedTable(Vec3{0, 0, 4});
    auto* customer = dynamic_cast<CustomerController*>(restaurant->AddCustomer(false));
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(Seat(customer));
    WorkerControllerV2* worker = Hire();
    ASSERT_TRUE(StepUntil([&] { return VenueTally::Get().served() == 1; }, 20.f));
    // This is a reference to the live list, so the payment that arrives during the run below shows
    // up in it.
    const auto& earnings = GameManagerTestAccess::Earnings(*gm);
    Run(40 * kDt);  // the pay lands after its delay
    ASSERT_FALSE(earnings.empty());
    EXPECT_TRUE(Misc::IncludesOne(earnings.back().EarningType(), EarningType::Automated));
    EXPECT_EQ(worker->Deliveries(), 1);
    EXPECT_EQ(WorkerTally::Get().count(), 1);
}

// ---- cleaning ----

TEST_F(WorkerTest, ADirtySeatIsCleanedInItsDurationWithTheStackHidden) {
    MakeWorkerVenue();
    auto* seat = AddServedTable<MultipleDropZone>(Vec3{0, 0, 4});
    seat->PickNpcSlot();
    seat->ToggleTrash(true, 0);
    // The duration is set before the worker reaches the seat, and the timing checks below depend
    // on it.
    cleaning->duration = 1.f;
    int completed = 0;
    seat->CleaningComplete.Add([&](MultipleDropZone*) { ++completed; });
    WorkerControllerV2* worker = Hire();
    ASSERT_TRUE(worker->Inventory()->AddResource(nullptr, tea, 1));
    Step(kDt);
    Prop* carried = PropPool::GetProp(tea);
    // The inventory amount and the visible stack are filled separately here. Without this prop
    // there would be nothing to hide and the ItemsHidden checks would prove nothing.
    ASSERT_TRUE(worker->InventoryVisualizer()->AddItem(carried, nullptr, false, false));
    EXPECT_TRUE(carried->automated);
    ASSERT_EQ(worker->State(), State::Cleaning);
    EXPECT_TRUE(seat->pendingCleaning);
    ASSERT_TRUE(StepUntil([&] { return Triggered(*worker, "Clean"); }, 15.f));
    const Vec3 slot = seat->NpcSlot()->position();
    // The worker is expected 0.65 in front of the slot along its forward direction, with a
    // tolerance of 0.3 for where the walk ends.
    const Vec3 stand = slot + seat->NpcSlot()->forward() * 0.65f;
    EXPECT_LT(navtest::Dist2D(worker->transform().position(), stand), 0.3f);
    Vec3 toSlot = slot - worker->transform().position();
    // Height is removed so that the facing is compared on the ground plane. A dot product above
    // 0.99 allows a deviation of about 8 degrees.
    toSlot.y = 0;
    EXPECT_GT(Vec3::Dot(worker->transform().forward(), toSlot.normalized()), 0.99f);
    EXPECT_TRUE(ItemsHidden(*worker));
    EXPECT_TRUE(seat->Dirty());
    Run(0.8f);
    EXPECT_TRUE(seat->Dirty()) << "cleaned before its duration";
    // The seat is still dirty 0.8 s after the trigger and has to be clean at most 0.5 s later,
    // which places the end between 0.8 and 1.3 s for a duration of 1 s.
    ASSERT_TRUE(StepUntil([&] { return !seat->Dirty(); }, 0.5f));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Triggered(*worker, "Reset"));
    EXPECT_FALSE(ItemsHidden(*worker));
    EXPECT_EQ(worker->State(), State::Idle);
}

TEST_F(WorkerTest, ASeatCleanedByAnotherOnTheWaySendsTheWorkerBackWithoutCleaning) {
    MakeWorkerVenue();
    auto* seat = AddServedTable<MultipleDropZone>(Vec3{0, 0, 4});
    seat->PickNpcSlot();
    seat->ToggleTrash(true, 0);
    int completed = 0;
    seat->CleaningComplete.Add([&](MultipleDropZone*) { ++completed; });
    WorkerControllerV2* worker = Hire();
    // Cleaning is the state from the start of the walk, so after ten frames the worker is already
    // in it but has not yet fired the Clean trigger.
    Run(10 * kDt);
    ASSERT_EQ(worker->State(), State::Cleaning);
    seat->OnCleaningCompleted();  // the player stood in its area
    ASSERT_TRUE(StepUntil([&] { return worker->State() == State::Idle; }, 1.f));
    // The extra 60 frames give a late cleaning time to appear. The completed count must stay at
    // the 1 that came from the call above.
    Run(60 * kDt);
    EXPECT_FALSE(Triggered(*worker, "Clean"));
    EXPECT_EQ(completed, 1);
    // The worker sets this mark when it takes the seat, so it has to clear it on giving up, or the
    // next dirtying would leave the seat unattended.
    EXPECT_FALSE(seat->pendingCleaning);
}

// ---- endless waits ----

TEST_F(WorkerTest, AHiddenSupplyZoneIsNeverWaitedAtAndTheWorkerIdlesAtItsPost) {
    MakeWorkerVenue({burger});
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(burger, 1);
    // The supplies are hidden before the worker is hired, so its very first scan already finds no
    // zone to go to.
    restaurant->HideAllSupplies();
    WorkerControllerV2* worker = Hire();
    Transform* post = restaurant->GetIdleWorkerPost(worker);
    Run(4.f);
    EXPECT_NE(worker->State(), State::Delivering);
    // Being close to its post after four seconds shows that the worker walked home and did not
    // stop where it was.
    EXPECT_LT(navtest::Dist2D(worker->transform().position(), post->position()), 0.5f);
    EXPECT_EQ(worker->Inventory()->GetAmount(burger), 0);
    // Shown again, the next rescan goes for it.
    restaurant->RevealSupplyZone(burger);
    ASSERT_TRUE(StepUntil([&] { return !zone->Deposit()->HasRequirements(); }, 20.f));
    EXPECT_EQ(worker->Deliveries(), 1);
}

TEST_F(WorkerTest, AZoneHiddenWhileTheWorkerWaitsThereEndsTheWait) {
    // With a stack of 10 and 8 burgers wanted, the wait could end by itself just when 8 have
    // arrived, and the slow dispenser below prevents that.
    shopConfig->_baseWorkerStack = 10;
    MakeWorkerVenue({burger});
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(burger, 8);
    auto* dispenser = restaurant->GetSupplyZoneForResource(burger.get())->Dispenser();
    dispenser->_transferDuration = 100.f;  // nothing arrives while it stands there
    WorkerControllerV2* worker = Hire();
    ASSERT_TRUE(StepUntil([&] { return worker->State() == State::Supplying; }, 1.f));
    Run(3.f);
    // After three seconds the worker must still be supplying, otherwise the later change to Idle
    // could not be put down to hiding the zone.
    ASSERT_EQ(worker->State(), State::Supplying);
    restaurant->HideAllSupplies();
    ASSERT_TRUE(StepUntil([&] { return worker->State() == State::Idle; }, 1.f));
}

TEST_F(WorkerTest, NoSupplyZoneOrNoTablesLeaveTheWorkerRescanningAtItsPost) {
    MakeWorkerVenue({tea});  // the table will want burgers, which nobody hands out
    WorkerControllerV2* worker = Hire();
    Run(2.f);  // no tables at all yet
    EXPECT_EQ(worker->State(), State::Idle);
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(burger, 1);
    int supplying = 0;
    // The state is looked at after each frame, since a single long run would show its end and miss
    // a short spell of Supplying in between.
    for (int i = 0; i < static_cast<int>(3.f / kDt); ++i) {
        Step(kDt);
        supplying += worker->State() == State::Supplying ? 1 : 0;
    }
    EXPECT_EQ(supplying, 0) << "a trip with nowhere to go never lasts a frame";
    // With no zone that hands out burgers the worker stays by its post, although it keeps finding
    // an order it cannot fill.
    EXPECT_LT(navtest::Dist2D(worker->transform().position(), restaurant->GetIdleWorkerPost(worker)->position()), 0.5f);
}

}  // namespace
