/*
 * Checks how three kinds of inventory count units and which events they raise: carriers with one
 * total for all types, stations with a row for each type, and voids that neither fill up nor run
 * out. EventLog turns events into text, so one comparison covers their order, amounts and signs.
 * It is attached once the starting stock is in place, or that stock would show up in the log. A
 * table covers single additions and reductions, and the tests after it cover transfers,
 * whitelists, resets and physical items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTestSupport.h"
#include "items/Resource.h"

using namespace engine;
using namespace itemtest;

namespace {

// Every event of an inventory as one line, in the order raised.
struct EventLog {
    std::vector<std::string> lines;
    // The handlers keep the log's address. The log must therefore stay where it is, and a watched
    // inventory must raise no more events once the log is gone. The label tells inventories apart
    // when one log watches several.
    void Watch(InventoryBase& inv, const std::string& label) {
        inv.ResourceAdded.Add([this, label](InventoryBase* src, InventoryBase*, ResourceConfigPtr t, int32_t n) {
            // The source is named only when there is one, so adding with a null source gives a
            // line without "from".
            lines.push_back(label + " Added " + t->resourceName + " " + std::to_string(n) + (src ? " from " + src->gameObject().name() : ""));
        });
        inv.ResourceRemoved.Add([this, label](InventoryBase*, ResourceConfigPtr t, int32_t n) {
            lines.push_back(label + " Removed " + t->resourceName + " " + std::to_string(n));
        });
        // The first number is the amount held after the change and the second is the signed
        // change.
        inv.ResourceChanged.Add([this, label](InventoryBase*, ResourceConfigPtr t, int32_t held, int32_t delta) {
            lines.push_back(label + " Changed " + t->resourceName + " " + std::to_string(held) + " " + std::to_string(delta));
        });
    }
};

class InventoryTest : public ::testing::Test {
protected:
    // The world comes first because the two types below are made through it.
    ItemWorld w;
    ResourceConfigPtr A = w.MakeType("A");
    ResourceConfigPtr B = w.MakeType("B");
};

// ---- the DeltaAmount rules, through AddResource and ReduceResource on every kind ------------------

enum class Kind { Dynamic, Static, Void };
enum class Op { Add, Reduce };

// One call and its expected outcome. For a station, a capacity of -1 means unlimited room and an
// amount of -1 an endless supply. For a carrier, a total of -1 is no such mark and leaves no room
// at all. A void uses neither field.
struct DeltaCase {
    const char* name;
    Kind kind;
    int capacity;  // the carrier's total, or the station row's capacity
    int amount;    // units of A held before the call
    Op op;
    int n;
    bool ok;
    int after;     // GetAmount(A) afterwards
    std::vector<std::string> events;
};

// The parameter interface is added on its own because InventoryTest already brings the GoogleTest
// base class.
class DeltaAmountTest : public InventoryTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(DeltaAmountTest, FollowsTheRuleAndRaisesEventsInOrder) {
    const DeltaCase& c = GetParam();
    GameObject* g = w.world.CreateObject("inv");
    InventoryBase* inv = nullptr;
    if (c.kind == Kind::Dynamic) {
        auto d = g->AddComponent<DynamicInventory>();
        // The total is raised to 100 while the starting units go in, then set to the case's value.
        // The type is null because a carrier's limit belongs to no single type.
        d->SetCapacity(nullptr, 100);
        if (c.amount > 0) {
            ASSERT_TRUE(d->AddResource(nullptr, A, c.amount));
        }
        d->SetCapacity(nullptr, c.capacity);
        inv = d;
    } else if (c.kind == Kind::Static) {
        auto s = g->AddComponent<StaticInventory>();
        // The row is written directly, which raises no events and allows a starting amount of -1.
        s->_availableResources = {InventoryEntry(A, c.capacity, c.amount)};
        inv = s;
    } else {
        inv = g->AddComponent<VoidInventory>();
    }
    EventLog log;
    // Watching starts after the setup, so only the call under test is logged.
    log.Watch(*inv, "inv");
    bool ok = c.op == Op::Add ? inv->AddResource(nullptr, A, c.n) : inv->ReduceResource(A, c.n);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(inv->GetAmount(A), c.after);
    EXPECT_EQ(log.lines, c.events);
}

// Refused calls, including those with zero or negative counts, change nothing and raise no event.
// Unlimited figures stay at -1 while the events still carry the real count: adding 4 to an endless
// supply logs "A -1 4". When the room is finite, -1 is counted as a plain number, so adding 1 to a
// row with capacity 5 gives 0.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, DeltaAmountTest,
    ::testing::Values(
        DeltaCase{"StaticAddWithinRoom", Kind::Static, 3, 2, Op::Add, 1, true, 3, {"inv Added A 1", "inv Changed A 3 1"}},
        DeltaCase{"StaticAddBeyondRoom", Kind::Static, 3, 3, Op::Add, 1, false, 3, {}},
        DeltaCase{"StaticAddZero", Kind::Static, 3, 1, Op::Add, 0, false, 1, {}},
        DeltaCase{"StaticAddNegative", Kind::Static, 3, 1, Op::Add, -2, false, 1, {}},
        DeltaCase{"StaticReduceAll", Kind::Static, 3, 2, Op::Reduce, 2, true, 0, {"inv Removed A 2", "inv Changed A 0 -2"}},
        DeltaCase{"StaticReduceMoreThanHeld", Kind::Static, 3, 2, Op::Reduce, 3, false, 2, {}},
        DeltaCase{"StaticReduceZero", Kind::Static, 3, 2, Op::Reduce, 0, false, 2, {}},
        DeltaCase{"EndlessSupplyGivesWithoutRunningDown", Kind::Static, -1, -1, Op::Reduce, 5, true, -1, {"inv Removed A 5", "inv Changed A -1 -5"}},
        DeltaCase{"UnlimitedRoomKeepsEndlessSupply", Kind::Static, -1, -1, Op::Add, 4, true, -1, {"inv Added A 4", "inv Changed A -1 4"}},
        DeltaCase{"UnlimitedRoomTakesAnyNumber", Kind::Static, -1, 2, Op::Add, 1000, true, 1002, {"inv Added A 1000", "inv Changed A 1002 1000"}},
        DeltaCase{"FiniteRoomIgnoresTheSupplySign", Kind::Static, 5, -1, Op::Add, 1, true, 0, {"inv Added A 1", "inv Changed A 0 1"}},
        DeltaCase{"CarrierAddToFull", Kind::Dynamic, 5, 4, Op::Add, 1, true, 5, {"inv Added A 1", "inv Changed A 5 1"}},
        DeltaCase{"CarrierAddBeyondTotal", Kind::Dynamic, 5, 4, Op::Add, 2, false, 4, {}},
        DeltaCase{"CarrierReduceAll", Kind::Dynamic, 5, 4, Op::Reduce, 4, true, 0, {"inv Removed A 4", "inv Changed A 0 -4"}},
        DeltaCase{"CarrierReduceMoreThanHeld", Kind::Dynamic, 5, 4, Op::Reduce, 5, false, 4, {}},
        DeltaCase{"CarrierReduceWithoutEntry", Kind::Dynamic, 5, 0, Op::Reduce, 1, false, 0, {}},
        DeltaCase{"CarrierAddZero", Kind::Dynamic, 5, 0, Op::Add, 0, false, 0, {}},
        DeltaCase{"CarrierNegativeTotalRefusesAll", Kind::Dynamic, -1, 0, Op::Add, 1, false, 0, {}},
        DeltaCase{"VoidAdd", Kind::Void, 0, 0, Op::Add, 3, true, -1, {"inv Added A 3", "inv Changed A -1 3"}},
        DeltaCase{"VoidReduce", Kind::Void, 0, 0, Op::Reduce, 2, true, -1, {"inv Removed A 2", "inv Changed A -1 -2"}},
        DeltaCase{"VoidAddZero", Kind::Void, 0, 0, Op::Add, 0, false, -1, {}},
        DeltaCase{"VoidReduceNegative", Kind::Void, 0, 0, Op::Reduce, -1, false, -1, {}}),
    [](const ::testing::TestParamInfo<DeltaCase>& i) { return std::string(i.param.name); });

// ---- transfers ----------------------------------------------------------------------------------

TEST_F(InventoryTest, TransferRaisesTheReceiverFirstThenTheGiver) {
    DynamicInventory* carrier = w.MakeCarrier("carrier", 5);
    ASSERT_TRUE(carrier->AddResource(nullptr, A, 2));
    auto station = w.MakeStation<ResourceDeposit>("table", {InventoryEntry(A, 3, 0)});
    EventLog log;
    log.Watch(*carrier, "carrier");
    log.Watch(*station->Inventory(), "table");
    EXPECT_TRUE(carrier->TransferResource(A, 2, station->Inventory()));
    // The receiver's event names the giver as its source. Both receiver events come before the
    // giver's, so a handler on the receiving side runs before the giver has reported its loss.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"table Added A 2 from carrier", "table Changed A 2 2", "carrier Removed A 2",
                                                   "carrier Changed A 0 -2"}));
    // Giving away the last unit removes the carrier's entry instead of leaving it at 0.
    EXPECT_TRUE(carrier->Entries().empty());
    EXPECT_EQ(carrier->AvailableSpace(), 5);
}

TEST_F(InventoryTest, TransferFailsWithoutChangeWhenEitherSideRefuses) {
    DynamicInventory* carrier = w.MakeCarrier("carrier", 5);
    ASSERT_TRUE(carrier->AddResource(nullptr, A, 1));
    auto full = w.MakeStation<ResourceDeposit>("full", {InventoryEntry(A, 1, 1)});
    EventLog log;
    log.Watch(*carrier, "carrier");
    EXPECT_FALSE(carrier->TransferResource(A, 1, full->Inventory()));  // no room at the target
    EXPECT_FALSE(carrier->TransferResource(A, 2, w.MakeCarrier("x", 5)));  // not enough held
    EXPECT_FALSE(carrier->TransferResource(B, 1, w.MakeCarrier("y", 5)));  // none held
    EXPECT_FALSE(carrier->TransferResource(A, 0, w.MakeCarrier("z", 5)));
    // A refusal by either side must be found before anything is taken, so the carrier raises no
    // event even when the target is what refuses.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(carrier->GetAmount(A), 1);
}

TEST_F(InventoryTest, VoidGivesToACarrierWithTheCarrierRulesApplied) {
    auto source = w.world.CreateObject("void")->AddComponent<VoidInventory>();
    DynamicInventory* carrier = w.MakeCarrier("carrier", 2);
    EXPECT_TRUE(source->TransferResource(A, 2, carrier));
    // The void never runs short, but the first transfer has filled the carrier's 2 places.
    EXPECT_FALSE(source->TransferResource(A, 1, carrier));
    EXPECT_EQ(carrier->GetAmount(A), 2);
    EXPECT_TRUE(source->HasAmount(B, 1000));
    // A void answers -1, meaning unlimited, for its totals and for a single type.
    EXPECT_EQ(source->Capacity(), -1);
    EXPECT_EQ(source->AvailableSpace(), -1);
    EXPECT_EQ(source->GetCapacity(A), -1);
}

// ---- carriers -----------------------------------------------------------------------------------

TEST_F(InventoryTest, CarrierCapacityIsSharedByAllTypes) {
    DynamicInventory* c = w.MakeCarrier("carrier", 5);
    ASSERT_TRUE(c->AddResource(nullptr, A, 3));
    ASSERT_TRUE(c->AddResource(nullptr, B, 2));
    // 3 of A and 2 of B use up all 5 places, so neither type can be added.
    EXPECT_EQ(c->AvailableSpace(), 0);
    EXPECT_FALSE(c->AddResource(nullptr, A, 1));
    EXPECT_FALSE(c->AddResource(nullptr, B, 1));
    // The capacity given for one type is the whole shared total, not what is left for that type.
    EXPECT_EQ(c->GetCapacity(A), 5);
    ASSERT_TRUE(c->ReduceResource(B, 1));
    // The place freed by B can be taken by A, and then the carrier is full again.
    EXPECT_TRUE(c->AddResource(nullptr, A, 1));
    EXPECT_FALSE(c->AddResource(nullptr, A, 1));
}

TEST_F(InventoryTest, CarrierEntriesKeepOrderOfFirstArrivalAndGoWhenEmptied) {
    DynamicInventory* c = w.MakeCarrier("carrier", 10);
    c->AddResource(nullptr, B, 1);
    c->AddResource(nullptr, A, 1);
    c->AddResource(nullptr, B, 2);
    // The second delivery of B joins the existing entry, which gives B 3 and then A 1.
    ASSERT_EQ(c->Entries().size(), 2u);
    EXPECT_EQ(c->Entries()[0].Config(), B);
    EXPECT_EQ(c->Entries()[1].Config(), A);
    EXPECT_EQ(c->Entries()[0].Amount(), 3);
    // An entry has no limit of its own, as the carrier's total is what restricts it.
    EXPECT_EQ(c->Entries()[0].Capacity(), InventoryEntry::InfiniteCapacity);

    ASSERT_TRUE(c->ReduceResource(B, 3));
    ASSERT_EQ(c->Entries().size(), 1u);
    EXPECT_EQ(c->GetAmount(B), 0);
    EXPECT_FALSE(c->HasAmount(B, 1));
    c->AddResource(nullptr, B, 1);
    EXPECT_EQ(c->Entries()[1].Config(), B);  // a returning type arrives last
}

TEST_F(InventoryTest, CarrierWhitelistGuardsReceivingAndGivingOnly) {
    DynamicInventory* c = w.MakeCarrier("carrier", 10);
    c->AddResource(nullptr, B, 2);
    // B is already held when the list is set. It stays in the carrier but can no longer be
    // received or transferred.
    c->WhitelistResources({A});
    EXPECT_TRUE(c->IsResourceWhitelisted(A));
    EXPECT_FALSE(c->IsResourceWhitelisted(B));
    EXPECT_FALSE(c->AddResource(nullptr, B, 1));
    EXPECT_TRUE(c->AddResource(nullptr, A, 1));
    EXPECT_FALSE(c->TransferResource(B, 1, w.MakeCarrier("other", 10)));
    // A plain reduction does not consult the whitelist.
    EXPECT_TRUE(c->ReduceResource(B, 1));
    c->SetAmount(B, 5);
    EXPECT_EQ(c->GetAmount(B), 5);
    // The count is 2 + 1 - 1 = 2, although the entry for B now says 5. Free space may thus differ
    // from what the entries add up to after SetAmount.
    EXPECT_EQ(c->ItemCount(), 2);  // SetAmount leaves the count alone
    c->ClearWhitelist();
    EXPECT_TRUE(c->AddResource(nullptr, B, 1));
}

TEST_F(InventoryTest, CarrierResetRemovesEntriesFromLastToFirst) {
    DynamicInventory* c = w.MakeCarrier("carrier", 10);
    c->AddResource(nullptr, A, 2);
    c->AddResource(nullptr, B, 3);
    EventLog log;
    log.Watch(*c, "c");
    c->ResetInventory(true);
    // B arrived last and goes first, and each type's Removed is followed at once by its Changed.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"c Removed B 3", "c Changed B 0 -3", "c Removed A 2", "c Changed A 0 -2"}));
    // The count is cleared along with the entries, so the full total is free again.
    EXPECT_EQ(c->AvailableSpace(), 10);
    EXPECT_TRUE(c->Entries().empty());
}

// ---- stations -----------------------------------------------------------------------------------

TEST_F(InventoryTest, StationRowsAnswerPerType) {
    auto s = w.world.CreateObject("s")->AddComponent<StaticInventory>();
    s->_availableResources = {InventoryEntry(A, 3, 3), InventoryEntry(B, 5, 1)};
    // The totals are sums over the rows: capacity 3 + 5 = 8, held 3 + 1 = 4, leaving 4 free.
    EXPECT_EQ(s->Capacity(), 8);
    EXPECT_EQ(s->AvailableSpace(), 4);
    // A's row is full, and the free places in B's row do not help.
    EXPECT_FALSE(s->AddResource(nullptr, A, 1));
    EXPECT_EQ(s->GetCapacity(A), 3);
    auto C = w.MakeType("C");
    EXPECT_FALSE(s->AddResource(nullptr, C, 1));  // a type without a row
    EXPECT_EQ(s->GetCapacity(C), 0);
    s->SetCapacity(C, 2);  // appends a row
    ASSERT_EQ(s->Entries().size(), 3u);
    EXPECT_EQ(s->Entries()[2].Amount(), 0);
    EXPECT_TRUE(s->AddResource(nullptr, C, 2));
    s->SetCapacity(A, 4);  // changes the existing row only
    EXPECT_EQ(s->Entries().size(), 3u);
    // Raising A's row from 3 to 4 leaves room for exactly one more unit.
    EXPECT_TRUE(s->AddResource(nullptr, A, 1));
}

TEST_F(InventoryTest, UnlimitedRowReportsMinusOneRemaining) {
    InventoryEntry e(A, -1, -1);
    EXPECT_EQ(e.Remaining(), -1);
    EXPECT_TRUE(e.HasAmount(1000));
    EXPECT_TRUE(e.DeltaAmount(-1000));
    EXPECT_TRUE(e.DeltaAmount(1000));
    EXPECT_EQ(e.Amount(), -1);
    // The entry itself accepts a change of zero, whereas the table above expects AddResource to
    // refuse one.
    EXPECT_TRUE(e.DeltaAmount(0));
}

TEST_F(InventoryTest, StationResetHardForgetsRowsSoftKeepsThemEmpty) {
    // Both modes must raise the same events and differ only in the rows that remain.
    for (bool hard : {true, false}) {
        auto s = w.world.CreateObject("s")->AddComponent<StaticInventory>();
        s->_availableResources = {InventoryEntry(A, 3, 2), InventoryEntry(B, 5, 0)};
        EventLog log;
        log.Watch(*s, "s");
        s->ResetInventory(hard);
        // The empty row of B is reported too, with zero amounts. Rows go from first to last, the
        // reverse of a carrier.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"s Removed A 2", "s Changed A 0 -2", "s Removed B 0", "s Changed B 0 0"}));
        EXPECT_EQ(s->Entries().size(), hard ? 0u : 2u);
        if (!hard) {
            EXPECT_EQ(s->GetAmount(A), 0);
        }
    }
}

TEST_F(InventoryTest, WhitelistsOfStationsAndVoidsAreNotImplemented) {
    auto s = w.world.CreateObject("s")->AddComponent<StaticInventory>();
    auto v = w.world.CreateObject("v")->AddComponent<VoidInventory>();
    // The casts give both pointers one type, which the braced list needs.
    for (InventoryBase* inv : {static_cast<InventoryBase*>(s), static_cast<InventoryBase*>(v)}) {
        // These kinds throw instead of ignoring the call, so code that holds only an InventoryBase
        // cannot assume that whitelists work.
        EXPECT_THROW(inv->WhitelistResources({A}), NotImplementedError);
        EXPECT_THROW(inv->ClearWhitelist(), NotImplementedError);
        EXPECT_THROW(inv->IsResourceWhitelisted(A), NotImplementedError);
    }
}

TEST_F(InventoryTest, APhysicalItemAddsOneUnitOfItsTypeWithoutSource) {
    DynamicInventory* c = w.MakeCarrier("carrier", 3);
    auto item = w.world.CreateObject("item")->AddComponent<Resource>();
    item->config = A;
    EventLog log;
    log.Watch(*c, "c");
    EXPECT_TRUE(c->AddToInventory(item));
    // One item counts as one unit, and the missing "from" shows that the source was null.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"c Added A 1", "c Changed A 1 1"}));
}

}  // namespace
