/*
 * Runs drop zones, seats, supply zones, capacity labels and progress widgets in a small simulated
 * world and checks their state, events and log lines. For the table tests the fixture links a zone
 * to a deposit with four item slots and a bubble; a job is then added, a waiter is registered at
 * the deposit, and w.Step lets time pass so that units and props move across. Most such tests step
 * once before adding the job, so that the components have started. The widget and label tests need
 * no table and call the component directly. Events are recorded by handlers that capture locals of
 * the test by reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTestSupport.h"
#include "items/CapacityIndicator.h"
#include "items/DropZone.h"
#include "items/InventoryArranged.h"
#include "items/MultipleDropZone.h"
#include "items/ProgressIndicator.h"
#include "items/Shelf.h"
#include "items/SupplyZone.h"
#include "platform/runtime/Log.h"

using namespace engine;
using namespace itemtest;

namespace {

// Holds the world and two resource types, and builds the table and the waiter that most zone tests
// share. A, B and the tables are made through w, so w has to be declared before A and B: members
// are initialised in the order of their declaration.
class ZoneTest : public ::testing::Test {
protected:
    // A table: a drop zone around a deposit whose inventory shows its items in slots.
    template <class Zone = DropZone>
    Zone* MakeTable(const std::string& name, std::vector<InventoryEntry> rows = {}) {
        // The rows become the deposit's starting inventory. With the default empty list the table
        // has no row for a type until a job asks for it.
        ResourceDeposit* deposit = w.MakeStation<ResourceDeposit>(name + "Deposit", std::move(rows));
        auto arranged = deposit->Inventory()->gameObject().AddComponent<InventoryArranged>();
        GameObject* slots = w.world.CreateObject("Slots", &deposit->transform());
        // Four slots, which is why the tests expect FreeSlotCount() to be 4 once a table has been
        // emptied.
        for (int i = 0; i < 4; ++i) w.world.CreateObject("Slot", &slots->transform());
        arranged->_itemSlotsParent.reset(&slots->transform());
        GameObject* widget = w.world.CreateObject("Bubble", &deposit->transform());
        deposit->_progressIndicator.reset(widget->AddComponent<ProgressIndicator>());
        Zone* zone = w.world.CreateObject(name)->AddComponent<Zone>();
        // Zone and deposit are linked both ways: the deposit joins the zone's relocators, and the
        // zone becomes the deposit's _interactionLocation. SendWaiter and the tests then reach the
        // deposit through zone->Deposit().
        zone->relocators.emplace_back(deposit);
        deposit->_interactionLocation.reset(zone);
        return zone;
    }

    // A waiter carrying `units` of the type, registered at the table's deposit.
    DynamicInventory* SendWaiter(DropZone* zone, const ResourceConfigPtr& type, int units) {
        DynamicInventory* npc = w.MakeNpc("waiter", 5, zone->Deposit());
        // The units go in before Register, so the waiter already has something to give when the
        // deposit first deals with it. They are added as an amount, and no Prop is handed over
        // with them.
        npc->AddResource(nullptr, type, units);
        EXPECT_TRUE(zone->Deposit()->Register(npc));
        return npc;
    }

    ItemWorld w;
    ResourceConfigPtr A = w.MakeType("A");
    ResourceConfigPtr B = w.MakeType("B");
};

TEST_F(ZoneTest, JobOfTwoUnitsIsDeliveredUnitByUnitAndSatisfiedOnce) {
    DropZone* zone = MakeTable("Table");
    w.Step(0.02f);
    std::vector<std::string> log;
    zone->RequirementDeployed.Add([&](DropZone* z, ResourceConfigPtr t, int n) {
        // The sender is checked inside the entry: an event from another zone would log "? " and
        // fail the comparison of the whole log.
        log.push_back((z == zone ? "deployed " : "? ") + t->resourceName + " " + std::to_string(n));
    });
    zone->RequirementsSatisfied.Add([&](DropZone*, ResourceConfigPtr t) { log.push_back("satisfied " + t->resourceName); });
    zone->RequirementsReset.Add([&](DropZone*) { log.push_back("reset"); });

    EXPECT_FALSE(zone->HasJobs());
    zone->AddJob(A, 2);
    zone->ActivateIndicator();
    ProgressIndicator* bubble = zone->Deposit()->GetProgressIndicator();
    EXPECT_TRUE(bubble->RequirementMode());
    EXPECT_EQ(bubble->Icon(), "Icons/A");
    EXPECT_TRUE(bubble->Shown());
    EXPECT_TRUE(zone->HasJobs());

    // Three units for a job of two. The one left over at the end shows that the delivery stops at
    // what was asked for.
    DynamicInventory* npc = SendWaiter(zone, A, 3);
    w.Step(0.06f, 6);
    // The exact list fixes both the order and the counts: each unit is announced with n = 1, and
    // the satisfied event comes once, after the second unit and not after the first.
    EXPECT_EQ(log, (std::vector<std::string>{"deployed A 1", "deployed A 1", "satisfied A"}));
    EXPECT_FALSE(zone->HasJobs());
    EXPECT_FALSE(bubble->Shown());
    EXPECT_EQ(npc->GetAmount(A), 1);

    w.Step(0.05f, 10);  // the props land on the table
    // The props are collected before the reset, because afterwards they can no longer be found
    // under the table's inventory. The list is then used to see that each one was released.
    auto onTable = zone->Deposit()->Inventory()->GetComponentsInChildren<Prop>();
    ASSERT_EQ(onTable.size(), 2u);
    zone->ResetRequirements(true);
    EXPECT_EQ(log.back(), "reset");
    EXPECT_FALSE(zone->HasJobs());
    EXPECT_TRUE(zone->Deposit()->GetRequiredItems().empty());
    for (Prop* p : onTable) EXPECT_FALSE(p->InUse);
    auto slots = zone->Deposit()->Inventory()->GetComponent<InventoryArranged>();
    // The reset has to clear the slots as well as the amounts; a slot still held by a released
    // prop would leave fewer than 4 free.
    EXPECT_EQ(slots->ItemCount(), 0);
    EXPECT_EQ(slots->FreeSlotCount(), 4);
}

// A customer leaving while its order is still in the air: the props on their way to the table go back to
// the pool with the rest, and none lands on the emptied table afterwards.
TEST_F(ZoneTest, ResetReleasesPropsStillFlyingToTheTable) {
    DropZone* zone = MakeTable("Table");
    w.Step(0.02f);
    zone->AddJob(A, 2);
    SendWaiter(zone, A, 2);
    w.Step(0.06f, 6);
    auto* slots = zone->Deposit()->Inventory()->GetComponent<InventoryArranged>();
    // These references are copied out of the slot list because the reset empties that list, and
    // the props have to be examined after it.
    std::vector<Ref<Prop>> flying;
    for (const ItemEntry& e : slots->Items())
        if (!e.placed && e.obj) flying.push_back(e.obj);
    // Guards the premise of the test. If the timing changed and both props had landed, the loop
    // below would run over nothing and prove nothing.
    ASSERT_FALSE(flying.empty()) << "the props have landed already";
    int landed = 0;
    // Added just before the reset, so it counts landings from here on and ignores any earlier one.
    slots->ItemAddAnimFinished.Add([&](Prop*) { ++landed; });

    zone->ResetRequirements(true);
    for (const Ref<Prop>& p : flying) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->InUse);
        EXPECT_FALSE(p->IsFlying());
        // The owner must be dropped too, so that a pooled prop no longer points at the table it
        // was flying to.
        EXPECT_EQ(p->OwnerInventory, nullptr);
    }
    EXPECT_EQ(slots->ItemCount(), 0);
    w.Step(0.05f, 10);  // past the flight's end
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(slots->ItemCount(), 0);
    EXPECT_EQ(slots->FreeSlotCount(), 4);
    // Back in the pool: the next order takes them again.
    Prop* again = PropPool::GetProp(A);
    // Either prop may come out first, so both are accepted; the second is looked at only if two
    // were in flight.
    EXPECT_TRUE(again == flying[0].get() || (flying.size() > 1 && again == flying[1].get()));
}

TEST_F(ZoneTest, JobOnAPartlyFilledRowOnlyChangesItsCapacity) {
    // The row starts full, with capacity 1 and amount 1.
    DropZone* zone = MakeTable("Table", {InventoryEntry(A, 1, 1)});
    w.Step(0.02f);
    int satisfied = 0;
    zone->RequirementsSatisfied.Add([&](DropZone*, ResourceConfigPtr) { ++satisfied; });
    zone->AddJob(A, 2);
    // The job raises the capacity from 1 to 2 and leaves the amount at 1, so one unit is missing.
    // The waiter brings two, gives one and keeps one, and the job is satisfied once.
    ASSERT_EQ(zone->Deposit()->Inventory()->GetCapacity(A), 2);
    ASSERT_EQ(zone->Deposit()->Inventory()->GetAmount(A), 1);
    DynamicInventory* npc = SendWaiter(zone, A, 2);
    w.Step(0.06f, 6);
    EXPECT_EQ(satisfied, 1);
    EXPECT_EQ(npc->GetAmount(A), 1);
}

TEST_F(ZoneTest, TableWithoutCarrierPropsStillGetsVisibleItems) {
    DropZone* zone = MakeTable("Table");
    w.Step(0.02f);
    zone->AddJob(B, 1);
    DynamicInventory* npc = SendWaiter(zone, B, 1);
    int failed = 0;
    // Adds 1 only when the reported carrier is this waiter. The handler goes on after the waiter
    // is registered but before time moves on.
    zone->DeployFailed.Add([&](DropZone*, InventoryBase* c) { failed += c == npc; });
    w.Step(0.06f, 4);
    EXPECT_EQ(zone->Deposit()->Inventory()->GetComponent<InventoryArranged>()->ItemCount(), 1);
    // How often the failure is repeated is left open; at least one report is required, although
    // the item itself did appear on the table.
    EXPECT_GE(failed, 1);
}

TEST_F(ZoneTest, CustomerAndReserveFlags) {
    DropZone* zone = MakeTable("Table");
    // Set before the first step on purpose, so that the start has a reservation to clear.
    zone->ToggleReserve(true);
    w.Step(0.02f);
    EXPECT_FALSE(zone->Reserved());  // cleared at start
    std::vector<std::string> log;
    zone->CustomerArrived.Add([&](Component* c) { log.push_back("arrived " + c->gameObject().name()); });
    zone->CustomerLeft.Add([&] { log.push_back("left"); });
    Component* customer = w.world.CreateObject("Customer")->AddComponent<TestNpc>();
    zone->ToggleCustomer(customer);
    EXPECT_TRUE(zone->HasCustomer());
    // Null stands for the customer leaving: it empties the seat and raises CustomerLeft, which
    // carries no argument.
    zone->ToggleCustomer(nullptr);
    EXPECT_FALSE(zone->HasCustomer());
    EXPECT_EQ(log, (std::vector<std::string>{"arrived Customer", "left"}));
}

TEST_F(ZoneTest, DropZoneFindsItsShelfAmongItsParents) {
    GameObject* shelfObject = w.world.CreateObject("Shelf");
    Shelf* shelf = shelfObject->AddComponent<Shelf>();
    DropZone* zone = MakeTable("Refill");
    // Nothing hands the shelf to the zone, so Shelf() can only get it from the parent set here,
    // before the first step.
    zone->transform().SetParent(&shelfObject->transform());
    w.Step(0.02f);
    EXPECT_EQ(zone->Shelf(), shelf);
}

// Walks a seat through its whole cleaning cycle: made dirty, claimed by a pending cleaning, in
// progress, and completed.
TEST_F(ZoneTest, DirtySeatHasJobsUntilACleaningIsPending) {
    auto* zone = MakeTable<MultipleDropZone>("Seats");
    for (int i = 0; i < 2; ++i) {
        zone->_trashObjects.emplace_back(w.world.CreateObject("Trash"));
        // Both trash objects start hidden, so the one that shows later was switched on by
        // ToggleTrash.
        zone->_trashObjects.back()->SetActive(false);
    }
    zone->_cleaningArea.reset(w.world.CreateObject("CleaningArea"));
    zone->_cleaningIcon = "Icons/Broom";
    w.Step(0.02f);
    // The second argument is the index of the trash object to show: 1 appears and 0 stays hidden.
    zone->ToggleTrash(true, 1);
    EXPECT_TRUE(zone->Dirty());
    EXPECT_TRUE(zone->HasJobs());
    EXPECT_FALSE(zone->Deposit()->enabled());
    EXPECT_FALSE(zone->_trashObjects[0]->activeSelf());
    EXPECT_TRUE(zone->_trashObjects[1]->activeSelf());
    ProgressIndicator* bubble = zone->Deposit()->GetProgressIndicator();
    EXPECT_EQ(bubble->Icon(), "Icons/Broom");
    EXPECT_FALSE(bubble->RequirementMode());
    // Once a cleaning is pending the seat no longer reports work, even though its trash has not
    // been cleared yet.
    zone->pendingCleaning = true;
    EXPECT_FALSE(zone->HasJobs());

    // Cleaning progress is drawn on the deposit's own bubble, the one that shows the orders when
    // the seat is clean.
    zone->OnCleaningProgress(0.4f);
    EXPECT_FLOAT_EQ(bubble->Fill(), 0.4f);
    int completed = 0;
    zone->CleaningComplete.Add([&](MultipleDropZone* z) { completed += z == zone; });
    // Completion has to undo everything the dirt changed: the flags, the disabled deposit, the
    // trash, the cleaning area and the bubble's mode. A leftover in any of them would keep the
    // seat from taking orders normally.
    zone->OnCleaningCompleted();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(zone->Dirty());
    EXPECT_FALSE(zone->pendingCleaning);
    EXPECT_TRUE(zone->Deposit()->enabled());
    EXPECT_FALSE(zone->_trashObjects[1]->activeSelf());
    EXPECT_FALSE(zone->_cleaningArea->activeSelf());
    EXPECT_TRUE(bubble->RequirementMode());
}

TEST_F(ZoneTest, SeatWithoutCleaningAreaLogsTheErrorAndCarriesOn) {
    auto* zone = MakeTable<MultipleDropZone>("Seats");
    // One seat slot is given, but _cleaningArea is left unset.
    zone->_slots.emplace_back(&w.world.CreateObject("Seat")->transform());
    zone->_slots[0]->setPosition(Vec3{3, 0, 4});
    w.Step(0.02f);
    ASSERT_EQ(zone->PickNpcSlot(), zone->_slots[0].get());
    LogCapture capture;
    zone->ActivateIndicator();
    // The zone's instance id is part of the expected text, so an error logged for some other
    // object does not count.
    EXPECT_TRUE(capture.containsSubstring(". " + std::to_string(zone->instanceId())));
    // The inventory still moves to the picked slot, which shows that ActivateIndicator did not
    // stop at the error.
    EXPECT_EQ(zone->Deposit()->Inventory()->transform().position(), (Vec3{3, 0, 4}));
}

TEST_F(ZoneTest, SupplyZoneToggleAnswersWhetherItChanged) {
    auto d = w.MakeDispenser("supply", A, -1, -1);
    SupplyZone* zone = w.world.CreateObject("Fries")->AddComponent<SupplyZone>();
    zone->relocators.emplace_back(d);
    zone->_connectedProps.emplace_back(w.world.CreateObject("Fryer"));
    EXPECT_EQ(zone->AvailableResource(), A);
    LogCapture capture;
    // The new zone is already active, so switching it on changes nothing and answers false, yet
    // the reveal line is still logged.
    EXPECT_FALSE(zone->Toggle(true));
    EXPECT_TRUE(capture.contains("[TUTORIAL] Fries reveal: True"));
    EXPECT_TRUE(zone->Toggle(false));
    EXPECT_FALSE(zone->gameObject().activeSelf());
    // Connected props follow the zone when it is switched off.
    EXPECT_FALSE(zone->_connectedProps[0]->activeSelf());
    EXPECT_TRUE(capture.contains("[TUTORIAL] Fries reveal: False"));
}

TEST_F(ZoneTest, CapacityLabelSumsItsInventories) {
    auto small = w.MakeStation<ResourceDeposit>("left", {InventoryEntry(A, 10, 3)});
    auto big = w.MakeStation<ResourceDeposit>("right", {InventoryEntry(A, 5, 4)});
    CapacityIndicator* label = w.world.CreateObject("Label")->AddComponent<CapacityIndicator>();
    label->SetInventory(small->Inventory(), A);
    label->SetInventory(big->Inventory(), A);
    // Counting this inventory twice would give 3 + 4 + 4 = 11 over 10 + 5 + 5 = 20.
    label->SetInventory(big->Inventory(), A);  // already bound: nothing doubles
    EXPECT_EQ(label->Label(), "7/15");
    EXPECT_EQ(label->IconSprite(), "Icons/A");
    big->Inventory()->AddResource(nullptr, A, 1);
    EXPECT_EQ(label->Label(), "8/15");
    // The label goes away while both inventories live on. The later AddResource has no expectation
    // of its own: the test passes if the change does not reach the destroyed label.
    Destroy(&label->gameObject());
    w.Step(0.02f);
    small->Inventory()->AddResource(nullptr, A, 1);  // no longer followed; nothing breaks
}

TEST_F(ZoneTest, CapacityLabelZoomsToItsScale) {
    CapacityIndicator* label = w.world.CreateObject("Label")->AddComponent<CapacityIndicator>();
    label->ToggleZoom(true);
    // Half a second in five steps is enough for the zoom to finish, so the end scale is compared
    // and not a value on the way: 2 when zoomed, 1 when not.
    w.Step(0.1f, 5);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 2.f);
    label->ToggleZoom(false);
    w.Step(0.1f, 5);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1.f);
}

// ---- the progress widget ------------------------------------------------------------------------

struct FillCase {
    // Becomes the last part of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool reversed;
    bool failed;
    float progress;
    // The fill expected for this combination, between 0 and 1.
    float fill;
};

// Takes the world from ZoneTest and its case from WithParamInterface; GetParam() gives the row
// being run.
class ProgressFillTest : public ZoneTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressFillTest, FillsByDirectionAndStatus) {
    const FillCase& c = GetParam();
    ProgressIndicator* p = w.world.CreateObject("Widget")->AddComponent<ProgressIndicator>();
    p->ToggleReverseProgress(c.reversed);
    // ToggleStatus takes true for success, so the case's failed flag is negated.
    p->ToggleStatus(!c.failed);
    p->UpdateProgress(c.progress, false, false);
    EXPECT_FLOAT_EQ(p->Fill(), c.fill);
}

// Covers both directions with both statuses. Reversing turns 0.25 into 0.75, while a failure gives
// 1 either way; the last row uses 0.6, which reversed alone would give 0.4.
INSTANTIATE_TEST_SUITE_P(Widget, ProgressFillTest,
                         ::testing::Values(FillCase{"Clockwise", false, false, 0.25f, 0.25f},
                                           FillCase{"Reversed", true, false, 0.25f, 0.75f},
                                           FillCase{"FailedFillsCompletely", false, true, 0.25f, 1.f},
                                           FillCase{"FailedReversedFillsCompletely", true, true, 0.6f, 1.f}),
                         [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

TEST_F(ZoneTest, FailStatusHoldsUntilSuccessAndRequirementModeIgnoresIt) {
    ProgressIndicator* p = w.world.CreateObject("Widget")->AddComponent<ProgressIndicator>();
    w.Step(0.02f);
    p->ToggleStatus(false);
    EXPECT_EQ(p->FillColor(), p->_failColor);
    for (float x : {0.1f, 0.5f}) {
        // The second argument asks for the colour to follow the progress, as the HSB test below
        // does; the fail status must hold against that as well.
        p->UpdateProgress(x, true, false);
        EXPECT_FLOAT_EQ(p->Fill(), 1.f);
        EXPECT_EQ(p->FillColor(), p->_failColor);  // nothing else changes
    }
    p->ToggleStatus(true);
    p->UpdateProgress(0.3f, false, false);
    EXPECT_FLOAT_EQ(p->Fill(), 0.3f);

    p->ToggleRequirement(true);
    // Requirement mode replaces the 0.3 left by the last update with a full white ring.
    EXPECT_FLOAT_EQ(p->Fill(), 1.f);
    EXPECT_EQ(p->FillColor(), Color::white());
    p->ToggleStatus(false);  // ignored in requirement mode
    EXPECT_FALSE(p->Fault());
    // Leaving the mode starts afresh with an empty ring in the success colour; the earlier 0.3
    // does not come back.
    p->ToggleRequirement(false);
    EXPECT_FLOAT_EQ(p->Fill(), 0.f);
    EXPECT_EQ(p->FillColor(), p->_successColor);
}

TEST_F(ZoneTest, ProgressColourRunsFromSuccessToFailInHsb) {
    ProgressIndicator* p = w.world.CreateObject("Widget")->AddComponent<ProgressIndicator>();
    p->_successColor = Color::HSVToRGB(0.3f, 1.f, 1.f);
    p->_failColor = Color::HSVToRGB(0.f, 1.f, 1.f);
    w.Step(0.02f);
    p->UpdateProgress(0.5f, true, false);
    float h, s, v;
    Color::RGBToHSV(p->FillColor(), h, s, v);
    // Halfway between hues 0.3 and 0 is 0.15. Blending the same colours in RGB would give (0.6,
    // 0.5, 0), whose hue is about 0.139, so the tolerance of 0.001 tells the two apart.
    EXPECT_NEAR(h, 0.15f, 1e-3f);
    p->UpdateProgress(0.f, true, true);  // flipped: progress 0 is the fail end
    EXPECT_NEAR(p->FillColor().r, p->_failColor.r, 1e-4f);
    EXPECT_NEAR(p->FillColor().g, p->_failColor.g, 1e-4f);
}

TEST_F(ZoneTest, ForceCloseHidesEveryWidgetAndKeepsThemClosed) {
    ProgressIndicator* p = w.world.CreateObject("Widget")->AddComponent<ProgressIndicator>();
    w.Step(0.02f);
    p->ToggleIndicator(true);
    // A static call, not tied to this widget. It has to be undone with false further down, or
    // widgets would stay closed.
    ProgressIndicator::ForceClose(true);
    EXPECT_FALSE(p->Shown());
    // Asking to show while closed has no visible effect.
    p->ToggleIndicator(true);
    EXPECT_FALSE(p->Shown());
    w.Step(0.1f, 4);
    ProgressIndicator::ForceClose(false);
    EXPECT_TRUE(p->Shown());
    // The object itself is checked too, after the steps spent closed: reopening must leave it
    // active, not just marked as shown.
    EXPECT_TRUE(p->gameObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(ZoneTest, VipReserveMarkerIsMadeOnceAndPlacedAtTheTable) {
    // The host is given a bare pointer, so this local has to stay in scope for as long as a marker
    // may be made from it.
    auto prefab = GameObject::CreateDetached("VipReserve", nullptr);
    w.host->vipPrefab = prefab.get();
    DropZone* zone = MakeTable("Table");
    // Moved before the marker is asked for, so that the expected position can only come from the
    // inventory and not from the origin.
    zone->Deposit()->Inventory()->transform().setPosition(Vec3{2, 0, 3});
    zone->Deposit()->ToggleVipReserve(true);
    GameObject* marker = zone->Deposit()->VipReserve();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->transform().position(), (Vec3{2, 0, 3}));
    zone->Deposit()->ToggleVipReserve(false);
    // Switching off hides the marker but keeps it: the same object is returned, ready to be shown
    // again.
    EXPECT_EQ(zone->Deposit()->VipReserve(), marker);
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
