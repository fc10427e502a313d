/*
 * Checks the visible side of inventories: props are borrowed from a pool, added to a stack or a
 * set of slots, flown into place, and given back. PropPool is static and shared by the
 * visualizers, with InUse marking what is lent out, while a prop's OwnerInventory ties it to the
 * visualizer that shows it. The early tests drive AddItem, RemoveItem and Release directly. The
 * last group calls RelocateResource, where a unit and its prop move together without a registered
 * carrier or a timer. Flights and marker animations advance only through w.Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ItemTestSupport.h"
#include "items/InventoryArranged.h"
#include "items/VoidVisualizer.h"

using namespace engine;
using namespace itemtest;

namespace {

class VisualizerTest : public ::testing::Test {
protected:
    // Gives the inventory's object a stack whose anchor sits one unit above it. The MAX marker
    // starts inactive and outside the anchor; showing it is what puts it under the stack parent.
    InventoryStack* AddStack(InventoryBase* inv, bool maxMarker = false) {
        auto stack = inv->gameObject().AddComponent<InventoryStack>();
        GameObject* anchor = w.world.CreateObject("Anchor", &inv->transform());
        anchor->transform().setLocalPosition(Vec3{0, 1, 0});
        stack->_stackParent.reset(&anchor->transform());
        if (maxMarker) {
            stack->_useMaxIndicator = true;
            stack->_maxIndicator.reset(w.world.CreateObject("MAX"));
            stack->_maxIndicator->SetActive(false);
        }
        return stack;
    }
    // The children of the slots parent are the slots, in creation order. Slot i stands at local x
    // = i, so a prop's position tells which slot it took.
    InventoryArranged* AddSlots(InventoryBase* inv, int slots) {
        auto arranged = inv->gameObject().AddComponent<InventoryArranged>();
        GameObject* parent = w.world.CreateObject("Slots", &inv->transform());
        for (int i = 0; i < slots; ++i)
            w.world.CreateObject("Slot" + std::to_string(i), &parent->transform())->transform().setLocalPosition(Vec3{float(i), 0, 0});
        arranged->_itemSlotsParent.reset(&parent->transform());
        return arranged;
    }

    // Declared ahead of A and B because their initializers use it, and members are initialized in
    // that order.
    ItemWorld w;
    ResourceConfigPtr A = w.MakeType("A");
    ResourceConfigPtr B = w.MakeType("B");
};

// ---- the pool -------------------------------------------------------------------------------------

TEST_F(VisualizerTest, PoolHandsOutFreePropsAndMakesMoreWhenDry) {
    // Built by hand and not with MakeType, whose types can be drawn from the pool at once; the
    // first check needs a type the pool has not met.
    auto C = std::make_shared<ResourceConfig>();
    auto tmpl = GameObject::CreateDetached("CProp", nullptr);
    tmpl->AddComponent<Prop>();
    // A scale other than 1 makes it visible later that the pool restores the template's scale and
    // not a default one.
    tmpl->transform().setLocalScale(Vec3{2, 2, 2});
    C->itemTemplate.reset(tmpl.get());

    EXPECT_EQ(PropPool::GetProp(C), nullptr);  // never registered
    // Prewarmed props wait inactive under PoolParent with their Config set, so they can be handed
    // out without further setup.
    PropPool::AddNewProp(C, 2);
    PropPool::AddNewProp(C, 5);  // a known type: nothing more
    auto made = PropPool::PropsOf(C.get());
    ASSERT_EQ(made.size(), 2u);
    for (Prop* p : made) {
        EXPECT_EQ(p->Config, C);
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(p->transform().parent(), &PropPool::PoolParent()->transform());
    }
    EXPECT_EQ(PropPool::PoolParent()->name(), "PoolParent");

    // Props are handed out in the order they were made. Taking one marks it in use, activates it
    // and detaches it from PoolParent.
    Prop* first = PropPool::GetProp(C);
    EXPECT_EQ(first, made[0]);
    EXPECT_TRUE(first->InUse);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr);
    Prop* second = PropPool::GetProp(C);
    EXPECT_EQ(second, made[1]);
    Prop* third = PropPool::GetProp(C);  // dry: a new one is made and kept
    // PropsOf counts lent props as well as free ones, so the two prewarmed props and the new one
    // make three.
    EXPECT_EQ(PropPool::PropsOf(C.get()).size(), 3u);
    EXPECT_NE(third, nullptr);

    // Shrinks the prop the way an animation might leave it, to show that a reused prop does not
    // keep its last scale.
    first->transform().setLocalScale(Vec3{0.1f, 0.1f, 0.1f});
    first->Release();
    EXPECT_FALSE(first->InUse);
    EXPECT_FALSE(first->gameObject().activeSelf());
    Prop* again = PropPool::GetProp(C);
    // The other two are still in use, so the released prop is the one free prop and must be chosen
    // before a new one is made.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->transform().localScale(), (Vec3{2, 2, 2}));  // the template's scale again
}

TEST_F(VisualizerTest, RegisteringWithNoPrewarmMakesNone) {
    auto C = std::make_shared<ResourceConfig>();
    auto tmpl = GameObject::CreateDetached("CProp", nullptr);
    C->itemTemplate.reset(tmpl.get());
    // Registering and prewarming are separate: a negative count still makes the type known, and
    // the first prop is made on demand.
    PropPool::AddNewProp(C, -1);
    EXPECT_TRUE(PropPool::IsRegistered(C.get()));
    EXPECT_TRUE(PropPool::PropsOf(C.get()).empty());
    Prop* p = PropPool::GetProp(C);  // a template without a prop still gives one
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Config, C);
}

TEST_F(VisualizerTest, HiddenClearLeavesPropsOutOfThePool) {
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    Prop* p = PropPool::GetProp(A);
    // The third argument turns the flight on or off; with false the prop is placed at once and no
    // frames are needed.
    stack->AddItem(p, nullptr, false, false);
    std::vector<int> removedCounts;
    stack->ItemRemoved.Add([&](Prop*, int n) { removedCounts.push_back(n); });
    stack->ClearItems(false, true);
    EXPECT_FALSE(p->gameObject().activeSelf());
    // The prop is hidden and no longer owned, yet still marked in use. That mark keeps GetProp
    // from handing it to someone else until it is released.
    EXPECT_TRUE(p->InUse);
    EXPECT_EQ(p->OwnerInventory, nullptr);
    EXPECT_NE(PropPool::GetProp(A), p);
    // The number passed to ItemRemoved is what remains after the removal, hence 0 for the single
    // prop.
    EXPECT_EQ(removedCounts, (std::vector<int>{0}));
}

// ---- adding, removing, releasing ----------------------------------------------------------------------

TEST_F(VisualizerTest, ReleasingAPropRemovesItsOwnEntryNotTheNewest) {
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    Prop* older = PropPool::GetProp(A);
    Prop* newer = PropPool::GetProp(A);
    stack->AddItem(older, nullptr, false, false);
    stack->AddItem(newer, nullptr, false, false);
    Prop* reported = nullptr;
    stack->ItemRemoved.Add([&](Prop* p, int) { reported = p; });
    // Release is called on the prop, not on the stack, so the stack has to find the entry by
    // identity. Removing by type would take the newest one, as RemoveItem does, and leave an entry
    // for a prop already back in the pool.
    older->Release();
    ASSERT_EQ(stack->Items().size(), 1u);
    EXPECT_EQ(stack->Items()[0].obj.get(), newer);
    EXPECT_EQ(reported, older);
    EXPECT_EQ(newer->OwnerInventory.get(), stack);
}

TEST_F(VisualizerTest, RemoveTakesTheNewestOfTheTypeAndAnswersNoneForOthers) {
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    Prop* a1 = PropPool::GetProp(A);
    Prop* b1 = PropPool::GetProp(B);
    Prop* a2 = PropPool::GetProp(A);
    // B lies between the two A props, so the result shows a search by type from the newest end.
    for (Prop* p : {a1, b1, a2}) stack->AddItem(p, nullptr, false, false);
    int removed = 0;
    stack->ItemRemoved.Add([&](Prop*, int) { ++removed; });
    EXPECT_EQ(stack->RemoveItem(A, nullptr, false, false), a2);
    EXPECT_EQ(a2->OwnerInventory, nullptr);
    // The removed prop is handed over loose: no owner, no parent, and still out of the pool. The
    // caller must place or release it.
    EXPECT_EQ(a2->transform().parent(), nullptr);
    auto C = w.MakeType("C");
    // A type that is not in the stack gives null and raises no event, which is why removed stays
    // at 1 below.
    EXPECT_EQ(stack->RemoveItem(C, nullptr, false, false), nullptr);
    EXPECT_EQ(removed, 1);
}

TEST_F(VisualizerTest, FullArrangedVisualizerRefusesTheAdd) {
    auto shelf = w.MakeStation<ResourceDeposit>("shelf", {InventoryEntry(A, 5, 0)});
    // Two slots for a capacity of 5, so the limit met here is the number of slots and not the
    // inventory's own.
    InventoryArranged* slots = AddSlots(shelf->Inventory(), 2);
    Prop* p1 = PropPool::GetProp(A);
    Prop* p2 = PropPool::GetProp(A);
    Prop* p3 = PropPool::GetProp(A);
    EXPECT_TRUE(slots->AddItem(p1, nullptr, false, false));
    EXPECT_TRUE(slots->AddItem(p2, nullptr, false, false));
    int added = 0;
    slots->ItemAdded.Add([&](Prop*, int) { ++added; });
    // A refused add must leave no trace, even with a flight asked for: no event, no count, no
    // owner on the prop. The prop is still the caller's and can be added later, as happens below.
    EXPECT_FALSE(slots->AddItem(p3, nullptr, true, false));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(slots->ItemCount(), 2);
    EXPECT_EQ(p3->OwnerInventory, nullptr);
    EXPECT_EQ(p2->transform().position(), slots->Slots()[1].Slot->position());

    // Slots are filled from the first free one and freed with their item, so removing p2 opens
    // slot 1, and p3 lands there.
    slots->RemoveItem(A, nullptr, false, false);  // frees the newest item's slot
    EXPECT_TRUE(slots->Slots()[1].Available);
    EXPECT_TRUE(slots->AddItem(p3, nullptr, false, false));
    EXPECT_EQ(p3->transform().position(), slots->Slots()[1].Slot->position());
}

TEST_F(VisualizerTest, ReleasingAnArrangedPropFreesItsOwnSlot) {
    auto shelf = w.MakeStation<ResourceDeposit>("shelf", {InventoryEntry(A, 5, 0)});
    InventoryArranged* slots = AddSlots(shelf->Inventory(), 3);
    Prop* p[3];
    for (auto& x : p) {
        x = PropPool::GetProp(A);
        slots->AddItem(x, nullptr, false, false);
    }
    // The oldest prop goes, so its own slot 0 must open; freeing by last position would open slot
    // 2 and let a later prop overlap p[2].
    p[0]->Release();
    EXPECT_TRUE(slots->Slots()[0].Available);
    EXPECT_FALSE(slots->Slots()[2].Available);
}

TEST_F(VisualizerTest, PropRemovedWhileFlyingStopsItsFlight) {
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    w.Step(0.02f);
    Prop* p = PropPool::GetProp(A);
    // Starts the prop well away from the stack so that it has a distance to cover and is still
    // under way after 0.06 s.
    p->transform().setPosition(Vec3{5, 0, 0});
    int landed = 0;
    stack->ItemAddAnimFinished.Add([&](Prop*) { ++landed; });
    stack->AddItem(p, nullptr, true, true);
    w.Step(0.02f, 3);
    EXPECT_TRUE(p->IsFlying());
    Prop* taken = stack->RemoveItem(A, nullptr, false, false);
    ASSERT_EQ(taken, p);
    EXPECT_FALSE(p->IsFlying());
    Vec3 at = p->transform().position();
    // 0.6 s is far longer than the flight had left. A flight still running would pull the prop
    // back to the stack, raise the landing event or attach it to the anchor.
    w.Step(0.02f, 30);
    EXPECT_EQ(p->transform().position(), at);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(VisualizerTest, FlightsIntoThePlayerStackAreCappedByThePickupOverride) {
    // The shorter of the two values counts for the player's stack: min(0.3, 0.1) = 0.1. The NPC's
    // stack keeps 0.3. A unit can come every 0.1 s, so a longer flight would still be in the air
    // when the next one starts.
    w.host->stacking.AnimDuration = 0.3f;
    w.host->stacking.PlayerPickupSpeedOverride = 0.1f;
    DynamicInventory* player = w.MakePlayer(5);
    InventoryStack* mine = AddStack(player);
    mine->SetPlayerInventory();
    InventoryStack* theirs = AddStack(w.MakeCarrier("npc", 5));
    EXPECT_FLOAT_EQ(mine->FlightDuration(), 0.1f);
    EXPECT_FLOAT_EQ(theirs->FlightDuration(), 0.3f);
    w.Step(0.02f);

    // -1 stands for not landed; it turns into -0.02 s below and misses both expected times.
    std::vector<int> landedAt(2, -1);
    int frame = 0;
    mine->ItemAddAnimFinished.Add([&](Prop*) { landedAt[0] = frame; });
    theirs->ItemAddAnimFinished.Add([&](Prop*) { landedAt[1] = frame; });
    mine->AddItem(PropPool::GetProp(A), nullptr, true, false);
    theirs->AddItem(PropPool::GetProp(A), nullptr, true, false);
    // The loop reuses the outer frame variable because both handlers capture it by reference and
    // read it during Step.
    for (frame = 1; frame <= 30; ++frame) w.Step(0.02f);
    EXPECT_NEAR(landedAt[0] * 0.02f, 0.1f, 0.021f);
    EXPECT_NEAR(landedAt[1] * 0.02f, 0.3f, 0.021f);
    EXPECT_TRUE(mine->AllItemsPlaced());
}

TEST_F(VisualizerTest, LandedPropsHangFromTheAnchor) {
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    w.Step(0.02f);
    Prop* p = PropPool::GetProp(A);
    stack->AddItem(p, nullptr, true, true);
    // The item is counted as soon as it is added, but it is marked placed and hung from the anchor
    // only on landing.
    EXPECT_FALSE(stack->Items()[0].placed);
    w.Step(0.02f, 20);
    EXPECT_TRUE(stack->Items()[0].placed);
    EXPECT_EQ(p->transform().parent(), stack->StackParent());
    EXPECT_EQ(stack->StackCursor()->gameObject().name(), "Cursor");
    EXPECT_EQ(stack->StackCursor()->parent(), stack->StackParent());
}

TEST_F(VisualizerTest, FrozenFramesLeaveTheLeanFinite) {
    DynamicInventory* c = w.MakeCarrier("c", 5);
    InventoryStack* stack = AddStack(c);
    for (int i = 0; i < 3; ++i) stack->AddItem(PropPool::GetProp(A), nullptr, false, false);
    w.Step(0.02f);
    // With a time scale of 0 the frames pass no time while the carrier is still moved by hand, so
    // a speed taken as distance over time would divide by zero.
    w.world.time().timeScale = 0.f;
    for (int i = 0; i < 5; ++i) {
        c->transform().setPosition(Vec3{float(i), 0, 0});
        w.Step(0.02f);
    }
    EXPECT_FALSE(std::isnan(stack->Speed));
    // A bad speed would spread into the lean of the props, so their local positions are checked
    // too.
    for (auto& e : stack->Items()) {
        Vec3 p = e.obj->transform().localPosition();
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    }
}

// Any key holds the marker open. One of two letting go, after the show or while the marker still grows
// in, leaves it growing to its full size, neither stopped where it was nor shrinking away; a key that
// never held it changes nothing; the last one hides it.
TEST_F(VisualizerTest, MaxMarkerStaysWhileAnyKeyHoldsIt) {
    struct Case {
        const char* name;
        int framesBeforeRelease;  // of 0.05 s; the show takes 0.4 s
    };
    // 10 frames of 0.05 s are 0.5 s, past the 0.4 s show; 2 frames are 0.1 s, a quarter of the way
    // in. Each case has its own carrier and stack, so no key is carried over.
    for (const Case& c : {Case{"after the show", 10}, Case{"mid-show", 2}}) {
        SCOPED_TRACE(c.name);
        DynamicInventory* carrier = w.MakeCarrier(c.name, 5);
        InventoryStack* stack = AddStack(carrier, true);
        w.Step(0.02f);
        Transform& marker = stack->_maxIndicator->transform();
        // The addresses serve as keys, not the values; all three ints are 0 and still count as
        // different holders.
        int first = 0, second = 0, stranger = 0;
        stack->ToggleMax(true, &first);
        stack->ToggleMax(true, &second);
        EXPECT_TRUE(stack->MaxShown());
        EXPECT_EQ(marker.parent(), stack->StackParent());
        w.Step(0.05f, c.framesBeforeRelease);
        const float before = marker.localScale().x;
        ASSERT_GT(before, 0.f);
        stack->ToggleMax(false, &first);
        w.Step(0.05f, 2);
        // Growth can be seen only if the marker was not yet at full size, so this step applies to
        // the mid-show case alone.
        if (before < 1.f) {
            EXPECT_GT(marker.localScale().x, before) << "the show stopped or turned into a hide";
        }
        // 0.5 s outlasts the whole show, so a marker that was stopped or is shrinking would not be
        // at scale 1 by now.
        w.Step(0.1f, 5);
        EXPECT_TRUE(stack->MaxShown());
        EXPECT_FLOAT_EQ(marker.localScale().x, 1.f);
        stack->ToggleMax(false, &stranger);
        w.Step(0.1f, 5);
        EXPECT_TRUE(stack->MaxShown());
        stack->ToggleMax(false, &second);
        w.Step(0.1f, 5);
        EXPECT_FALSE(stack->MaxShown());
    }
}

// ---- units and props move together ------------------------------------------------------------------

TEST_F(VisualizerTest, AUnitTakesItsPropFromTheStationToTheCarrier) {
    auto d = w.MakeDispenser("supply", A, 5, 0);
    InventoryArranged* slots = AddSlots(d->Inventory(), 5);
    auto table = w.MakeStation<ResourceDeposit>("table", {InventoryEntry(A, 5, 0)});
    table->FillInventory(1.f);  // not a source: props appear at once
    EXPECT_EQ(w.MakeCarrier("x", 1)->GetAmount(A), 0);
    // With a null source a new unit is put into the station, and a prop for it. Two calls fill
    // slots 0 and 1, so Items()[1] is the newest.
    d->RelocateResource(A, nullptr, d->Inventory());
    d->RelocateResource(A, nullptr, d->Inventory());
    ASSERT_EQ(slots->ItemCount(), 2);
    Prop* top = slots->Items()[1].obj.get();

    // Room for a single unit, so this one transfer takes the available space to exactly 0, the
    // value that raises MAX.
    DynamicInventory* npc = w.MakeNpc("npc", 1, d);
    InventoryStack* stack = AddStack(npc, true);
    w.Step(0.02f);
    ASSERT_TRUE(d->RelocateResource(A, d->Inventory(), npc));
    EXPECT_EQ(slots->ItemCount(), 1);
    ASSERT_EQ(stack->ItemCount(), 1);
    EXPECT_EQ(stack->Items()[0].obj.get(), top);  // the newest one moved
    EXPECT_TRUE(stack->MaxShown());               // the carrier is now exactly full
    // The slot freed is the one the moved prop stood in, while the older prop keeps slot 0.
    EXPECT_TRUE(slots->Slots()[0].Available == false && slots->Slots()[1].Available);
}

TEST_F(VisualizerTest, UnlimitedDestinationNeverRaisesMax) {
    // Its available space is negative, never exactly 0: the marker stays down however much arrives.
    auto pile = w.MakeStation<ResourceDeposit>("pile", {InventoryEntry(A, -1, 0)});
    InventoryStack* stack = AddStack(pile->Inventory(), true);
    DynamicInventory* c = w.MakeCarrier("c", 3);
    c->AddResource(nullptr, A, 2);
    w.Step(0.02f);
    ASSERT_LT(pile->Inventory()->AvailableSpace(), 0);
    ASSERT_TRUE(pile->RelocateResource(A, c, pile->Inventory()));
    ASSERT_TRUE(pile->RelocateResource(A, c, pile->Inventory()));
    // A unit with no source takes the same path, so the count below is 2 + 1 = 3.
    ASSERT_TRUE(pile->RelocateResource(A, nullptr, pile->Inventory()));
    w.Step(0.05f, 10);
    EXPECT_EQ(stack->ItemCount(), 3);
    EXPECT_FALSE(stack->MaxShown());
    EXPECT_TRUE(stack->_triggers.empty());
}

TEST_F(VisualizerTest, VoidVisualizerSwallowsWhatLandsInIt) {
    auto sink = w.MakeStation<ResourceDeposit>("sink", {InventoryEntry(A, -1, 0)});
    auto viz = sink->Inventory()->gameObject().AddComponent<VoidVisualizer>();
    DynamicInventory* c = w.MakeCarrier("c", 3);
    c->AddResource(nullptr, A, 1);
    ASSERT_TRUE(sink->RelocateResource(A, c, sink->Inventory()));
    // The prop is swallowed on landing and not on arrival of the unit, so 0.5 s is allowed for the
    // flight to end.
    w.Step(0.05f, 10);
    EXPECT_EQ(viz->ItemCount(), 0);  // swallowed on landing
    // Leaving the list is not enough: the prop must also be back in the pool, or each unit sunk
    // would use up another one.
    for (Prop* p : PropPool::PropsOf(A.get())) EXPECT_FALSE(p->InUse);
}

TEST_F(VisualizerTest, PropTakenToAnInvisibleDestinationGoesBackToThePool) {
    DynamicInventory* from = w.MakeCarrier("from", 3);
    InventoryStack* stack = AddStack(from);
    // AddResource changes only the amount here, so the matching prop is added by hand; the count
    // of 0 at the end relies on there being just one.
    from->AddResource(nullptr, A, 1);
    Prop* p = PropPool::GetProp(A);
    stack->AddItem(p, nullptr, false, false);
    // d merely carries out the transfer; the unit goes from one carrier to the other.
    auto d = w.MakeDispenser("d", A, -1, -1);
    DynamicInventory* to = w.MakeCarrier("to", 3);
    ASSERT_TRUE(d->RelocateResource(A, from, to));
    // The receiver has no visualizer to own the prop, so the transfer itself must release it;
    // otherwise it would stay active and in use with nobody to give it back.
    EXPECT_FALSE(p->InUse);
    EXPECT_EQ(stack->ItemCount(), 0);
}

}  // namespace
