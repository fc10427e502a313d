/*
 * Builds a small item world, steps it frame by frame, and checks when a relocator station moves
 * units to or from a carrier and what it signals while doing so. A test sets the stacking values
 * on w.host, makes a station and a carrier, registers the carrier, then calls w.Step to run the
 * passes that move units. Stacking values go in before Register, because an interaction already
 * has its period and starting Elapsed when Register returns. Two parameterized suites pin down the
 * period and the frame of arrival; the single tests cover the widget, haptics, refusals, events
 * and changes made during a pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ItemTestSupport.h"
#include "items/ProgressIndicator.h"
#include "platform/vendors/Haptics.h"

using namespace engine;
using namespace itemtest;

namespace {

class RelocatorTest : public ::testing::Test {
protected:
    // Haptics is a singleton that outlives the fixture, so its counts are cleared on both sides of
    // a test; otherwise the exact counts checked below would include impulses from earlier tests.
    void SetUp() override { Haptics::Instance().Reset(); }
    void TearDown() override { Haptics::Instance().Reset(); }

    // Hangs a widget under the station and wires it in directly. Tests call it before Register,
    // because whether the widget shows is already decided when Register returns.
    ProgressIndicator* AddWidget(ResourceRelocator* station) {
        GameObject* g = w.world.CreateObject("Widget", &station->transform());
        auto p = g->AddComponent<ProgressIndicator>();
        station->_progressIndicator.reset(p);
        return p;
    }

    // Must stay declared before A and B: members are initialized in declaration order, and both
    // initializers call into w.
    ItemWorld w;
    ResourceConfigPtr A = w.MakeType("A");
    ResourceConfigPtr B = w.MakeType("B", ResourceTypeEnum::tableResource);
};

// ---- the period table --------------------------------------------------------------------------

struct PeriodCase {
    // Becomes part of the generated test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    bool dispenser;
    float transferDuration;
    // A negative value means no override, while 0 counts as one: with 0 the expected period is the
    // clamped minimum and not the station's 0.1.
    float pickupOverride;  // the stacking configuration's PlayerPickupSpeedOverride
    bool player;
    // Used only when player is true; MakeNpc takes no multiplier, so the NPC rows carry a neutral
    // 1.
    float multiplier;      // the player's stacking-speed multiplier
    float expected;
};

// WithParamInterface adds just the parameter, since RelocatorTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class PeriodTest : public RelocatorTest, public ::testing::WithParamInterface<PeriodCase> {};

// Reads the period straight from the interaction that Register creates, so no time has to pass. A
// deposit or NPC row that sets an override shows that the override reaches only a player at a
// dispenser.
TEST_P(PeriodTest, GivesEachCarrierItsPeriod) {
    const PeriodCase& c = GetParam();
    w.host->stacking.PlayerPickupSpeedOverride = c.pickupOverride;
    ResourceRelocator* station = nullptr;
    if (c.dispenser) station = w.MakeDispenser("supply", A, -1, -1, c.transferDuration);
    else station = w.MakeStation<ResourceDeposit>("table", {InventoryEntry(A, 5, 0)}, c.transferDuration);
    // The NPC is given the station as its target, without which Register would refuse it.
    DynamicInventory* carrier = c.player ? w.MakePlayer(10, c.multiplier) : w.MakeNpc("npc", 10, station);
    ASSERT_TRUE(station->Register(carrier));
    // Asserted and not merely expected, because the next line dereferences the result.
    ASSERT_NE(station->FindInteraction(carrier), nullptr);
    EXPECT_FLOAT_EQ(station->FindInteraction(carrier)->Duration(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodTest,
    ::testing::Values(
        PeriodCase{"DepositScaledByMultiplier", false, 0.1f, -1.f, true, 0.8f, 0.08f},
        PeriodCase{"DepositIgnoresTheOverride", false, 0.1f, 0.3f, true, 0.8f, 0.08f},
        PeriodCase{"DispenserOverrideForPlayer", true, 0.1f, 0.3f, true, 0.8f, 0.3f},
        PeriodCase{"DispenserNoOverrideScales", true, 0.1f, -1.f, true, 0.8f, 0.08f},
        PeriodCase{"DispenserOverrideIgnoredByNpcs", true, 0.1f, 0.3f, false, 1.f, 0.1f},
        PeriodCase{"NpcKeepsTheStationPeriod", false, 0.25f, -1.f, false, 1.f, 0.25f},
        // Periods of 0 or less would divide by zero in the pass: they are clamped to a small positive one.
        PeriodCase{"OverrideOfZeroIsClamped", true, 0.1f, 0.f, true, 1.f, ResourceRelocator::MinTransferDuration},
        PeriodCase{"FullStackingBonusIsClamped", false, 0.1f, -1.f, true, 0.f, ResourceRelocator::MinTransferDuration},
        PeriodCase{"BonusAboveOneIsClamped", true, 0.1f, -1.f, true, -0.5f, ResourceRelocator::MinTransferDuration},
        PeriodCase{"ZeroStationPeriodIsClamped", false, 0.f, -1.f, false, 1.f, ResourceRelocator::MinTransferDuration}),
    [](const ::testing::TestParamInfo<PeriodCase>& i) { return std::string(i.param.name); });

// Five frames must give exactly five units. So the clamped period fits within a 0.02 s frame, and
// a pass moves one unit per interaction at most, without catching up on further periods that fit
// in the same frame.
TEST_F(RelocatorTest, ClampedPeriodMovesOneUnitPerFrameWithoutNaN) {
    w.host->stacking.PlayerPickupSpeedOverride = 0.f;
    auto d = w.MakeDispenser("supply", A, -1, -1);
    ProgressIndicator* widget = AddWidget(d);
    DynamicInventory* player = w.MakePlayer(10);
    ASSERT_TRUE(d->Register(player));
    w.Step(0.02f, 5);
    EXPECT_EQ(player->GetAmount(A), 5);
    // The fill is where a period of 0 would surface as 0 / 0, so the widget is checked as well as
    // the amount.
    EXPECT_FALSE(std::isnan(widget->Fill()));
}

// ---- the timer: a unit moves on the frame its period is reached --------------------------------------

struct TimerCase {
    const char* name;
    bool player;
    float pickupOverride;
    float pickupDelay;
    std::vector<int> arrivals;  // frames of 0.125 s (exact in binary) on which a unit arrives
};

class TransferTimerTest : public RelocatorTest, public ::testing::WithParamInterface<TimerCase> {};

// Records the frames on which the amount changes and compares the whole list, so a unit that comes
// early, late or in excess fails the test.
TEST_P(TransferTimerTest, MovesAUnitOnTheFrameItsPeriodIsReached) {
    const TimerCase& c = GetParam();
    w.host->stacking.PlayerPickupSpeedOverride = c.pickupOverride;
    w.host->stacking._pickupDelay = c.pickupDelay;
    // 0.5 s is exactly four frames of 0.125 s. Because both are exact in binary, the unit is due
    // on frame 4 only if reaching the period is enough; a strict comparison would give frame 5.
    auto d = w.MakeDispenser("supply", A, -1, -1, 0.5f);
    w.Step(0.125f);  // the station's first frame
    DynamicInventory* carrier = c.player ? w.MakePlayer(10) : w.MakeNpc("npc", 10, d);
    ASSERT_TRUE(d->Register(carrier));
    std::vector<int> arrivals;
    for (int frame = 1; frame <= 14; ++frame) {
        int before = carrier->GetAmount(A);
        w.Step(0.125f);
        if (carrier->GetAmount(A) != before) arrivals.push_back(frame);
    }
    EXPECT_EQ(arrivals, c.arrivals);
}

// The delay is paid once per interaction: (0.25 + 0.5) / 0.125 = 6 frames to the first unit, then
// 0.5 / 0.125 = 4 frames to each later one, giving 6, 10 and 14.
INSTANTIATE_TEST_SUITE_P(Timer, TransferTimerTest,
                         ::testing::Values(TimerCase{"EveryPeriod", false, -1.f, 0.f, {4, 8, 12}},
                                           TimerCase{"AfterThePickupDelay", true, 0.5f, 0.25f, {6, 10, 14}}),
                         [](const ::testing::TestParamInfo<TimerCase>& i) { return std::string(i.param.name); });

// ---- the dispenser: pickup delay, widget, haptics ------------------------------------------------

TEST_F(RelocatorTest, PickupDelayHoldsTheFirstUnitThenOnePerPeriod) {
    w.host->stacking.PlayerPickupSpeedOverride = 0.6f;
    w.host->stacking._pickupDelay = 0.5f;
    auto d = w.MakeDispenser("supply", A, -1, -1);
    ProgressIndicator* widget = AddWidget(d);
    w.Step(0.01f);  // the station's first frame
    DynamicInventory* player = w.MakePlayer(10);
    ASSERT_TRUE(d->Register(player));
    // The delay is held as a negative start of the timer, so the same comparison with the period
    // serves both the wait and the transfer.
    EXPECT_FLOAT_EQ(d->FindInteraction(player)->Elapsed, -0.5f);
    EXPECT_TRUE(widget->Shown());  // 0.6 s is long enough to show progress

    std::vector<float> arrivals;
    int held = 0;
    // 240 frames are 2.4 s, enough for the units due at 0.5 + 0.6 = 1.1 s, 1.7 s and 2.3 s.
    for (int frame = 1; frame <= 240; ++frame) {
        w.Step(0.01f);
        if (player->GetAmount(A) != held) {
            held = player->GetAmount(A);
            arrivals.push_back(frame * 0.01f);
        }
    }
    ASSERT_GE(arrivals.size(), 3u);
    // 0.01 s does not add up exactly in binary, so an arrival may slip by a frame; the tolerance
    // is one frame plus a little.
    EXPECT_NEAR(arrivals[0], 1.1f, 0.011f);
    EXPECT_NEAR(arrivals[1] - arrivals[0], 0.6f, 0.011f);
    EXPECT_NEAR(arrivals[2] - arrivals[1], 0.6f, 0.011f);
    // One impulse per unit moved. A period of 0.6 s gives Medium, while the 0.4 s period in the
    // next test gives Light.
    EXPECT_EQ(Haptics::Instance().Count(HapticImpulse::Medium), static_cast<int>(arrivals.size()));
    EXPECT_EQ(Haptics::Instance().Count(HapticImpulse::Light), 0);
}

// Sits exactly on the 0.4 s limit, which belongs to the short side: no progress is drawn and the
// impulse is Light.
TEST_F(RelocatorTest, DispenserAtThresholdShowsNoProgressAndGivesLightHaptics) {
    auto d = w.MakeDispenser("supply", A, -1, -1, 0.4f);
    ProgressIndicator* widget = AddWidget(d);
    w.Step(0.05f);
    DynamicInventory* player = w.MakePlayer(10, 1.f);
    ASSERT_TRUE(d->Register(player));
    EXPECT_FALSE(widget->Shown());
    // Eight frames make 0.4 s on paper; the ninth absorbs rounding in the sum. At 0.45 s a second
    // unit is still far off.
    w.Step(0.05f, 9);
    EXPECT_EQ(player->GetAmount(A), 1);
    EXPECT_EQ(widget->Fill(), 0.f);  // no progress at or below 0.4 s
    EXPECT_EQ(Haptics::Instance().Count(HapticImpulse::Light), 1);
    EXPECT_EQ(Haptics::Instance().Count(HapticImpulse::Medium), 0);
}

TEST_F(RelocatorTest, FullCarrierFailsEveryFrameWithTheWidgetInFailStatus) {
    w.host->stacking.PlayerPickupSpeedOverride = 0.5f;
    auto d = w.MakeDispenser("supply", A, -1, -1);
    ProgressIndicator* widget = AddWidget(d);
    w.Step(0.05f);
    DynamicInventory* player = w.MakePlayer(1);
    // A unit of another type takes the carrier's single place, so each attempt to hand over A
    // fails for want of room.
    ASSERT_TRUE(player->AddResource(nullptr, B, 1));
    int deployed = 0;
    // A dispenser's RequirementDeployed also passes the receiving inventory, whereas the deposit's
    // version used further down passes just the type and the amount.
    d->RequirementDeployed.Add([&](ResourceConfigPtr, InventoryBase*, int) { ++deployed; });
    ASSERT_TRUE(d->Register(player));
    // 12 frames are 0.6 s, past the 0.5 s period. The fault must still stand at the end, so a
    // failed attempt does not start the timer over; that would empty the bar again.
    w.Step(0.05f, 12);
    EXPECT_EQ(deployed, 0);
    EXPECT_EQ(player->GetAmount(A), 0);
    EXPECT_TRUE(widget->Fault());
    EXPECT_FLOAT_EQ(widget->Fill(), 1.f);
    EXPECT_EQ(widget->FillColor(), widget->_failColor);
}

TEST_F(RelocatorTest, PlayerOutsideTheWhitelistIsNotRegisteredButNpcsAre) {
    auto d = w.MakeDispenser("supply", A, -1, -1);
    DynamicInventory* player = w.MakePlayer(5);
    player->WhitelistResources({B});
    EXPECT_FALSE(d->Register(player));
    // This NPC has no whitelist and heads for d, so its success shows that the refusal above came
    // from the player's whitelist and not from the station.
    EXPECT_TRUE(d->Register(w.MakeNpc("npc", 5, d)));
}

TEST_F(RelocatorTest, StationClosedToThePlayerIgnoresItAlsoOnExit) {
    auto d = w.MakeDispenser("supply", A, -1, -1);
    DynamicInventory* player = w.MakePlayer(5);
    ASSERT_TRUE(d->Register(player));
    // Closing the station does not end an interaction already under way; it makes later Register
    // and Unregister calls for the player do nothing.
    d->CanPlayerInteract(false);
    d->Unregister(player);
    EXPECT_TRUE(d->HasInteraction(player));  // exits are ignored too
    auto other = w.MakeDispenser("other", A, -1, -1);
    other->CanPlayerInteract(false);
    EXPECT_FALSE(other->Register(player));
}

// ---- NPCs are served only by the relocator they head for -------------------------------------------

TEST_F(RelocatorTest, NpcIsServedOnlyByItsTarget) {
    auto mine = w.MakeDispenser("mine", A, -1, -1);
    auto other = w.MakeDispenser("other", A, -1, -1);
    DynamicInventory* npc = w.MakeNpc("worker", 5, other);
    EXPECT_FALSE(mine->Register(npc));
    // The target is changed on the same carrier between attempts, so the target alone decides the
    // different answers.
    npc->GetComponent<TestNpc>()->target.reset();
    EXPECT_FALSE(mine->Register(npc));  // heading nowhere is not heading here
    npc->GetComponent<TestNpc>()->target.reset(mine);
    EXPECT_TRUE(mine->Register(npc));
    EXPECT_FALSE(mine->Register(npc));  // one interaction per carrier
    // The default period lies between one and two frames of 0.06 s, so a unit moves on frames 2
    // and 4. The refused second Register must not have added a second interaction, which would
    // double the amount.
    w.Step(0.06f, 4);
    EXPECT_EQ(npc->GetAmount(A), 2);
}

// ---- the deposit ----------------------------------------------------------------------------------

TEST_F(RelocatorTest, DepositTakesEachRequiredTypePerTickThenFails) {
    auto table = w.MakeStation<ResourceDeposit>("table", {InventoryEntry(A, 1, 0), InventoryEntry(B, 2, 0)});
    DynamicInventory* npc = w.MakeNpc("customer", 10, table);
    npc->AddResource(nullptr, A, 2);
    npc->AddResource(nullptr, B, 2);
    std::vector<std::string> log;
    table->RequirementDeployed.Add([&](ResourceConfigPtr t, int n) { log.push_back("deployed " + t->resourceName + " " + std::to_string(n)); });
    table->RequirementSatisfied.Add([&](ResourceConfigPtr t) { log.push_back("satisfied " + t->resourceName); });
    table->DeployFailed.Add([&](InventoryBase* c) { log.push_back("failed " + c->gameObject().name()); });
    ASSERT_TRUE(table->Register(npc));

    auto tick = [&] { log.push_back("|"); w.Step(0.06f); };
    for (int i = 0; i < 7; ++i) tick();
    EXPECT_EQ(log, (std::vector<std::string>{"|", "|", "deployed A 1", "satisfied A", "deployed B 1", "|", "|", "deployed B 1",
                                             "satisfied B", "|", "|", "failed customer", "|", "failed customer"}));
    // The customer brought two A but the table wanted one, so the other stays with it.
    EXPECT_EQ(npc->GetAmount(A), 1);
    EXPECT_EQ(npc->GetAmount(B), 0);
    EXPECT_FALSE(table->HasRequirements());
    EXPECT_TRUE(table->LastServedAutomated());
}

TEST_F(RelocatorTest, ServingAsThePlayerPlaysTheServeSoundAndAsksForTheInterstitial) {
    auto table = w.MakeStation<ResourceDeposit>("table", {InventoryEntry(A, 1, 0), InventoryEntry(B, 1, 0)});
    DynamicInventory* player = w.MakePlayer(10);
    player->AddResource(nullptr, A, 1);
    player->AddResource(nullptr, B, 1);
    ASSERT_TRUE(table->Register(player));
    // Both rows need a single unit, so the pass on the second frame completes the whole deposit.
    w.Step(0.06f, 2);
    // Order matters here as well as number: the serve sound comes last, while the interstitial is
    // requested twice, for two units moved.
    EXPECT_EQ(w.host->sounds, (std::vector<ItemSound>{ItemSound::ShelfDrop, ItemSound::FoodServe}));
    EXPECT_EQ(w.host->interstitials, (std::vector<std::string>{"AfterServe", "AfterServe"}));
    EXPECT_FALSE(table->LastServedAutomated());

}

// The share is taken from a row's capacity and then limited by its free room: 0.55 * 10 = 5.5,
// floored to 5, on top of the 2 already there. The row with capacity -1 has no finite size to take
// a share of, so it is left alone.
TEST_F(RelocatorTest, FillInventoryMovesAShareOfEveryFiniteRow) {
    auto table = w.MakeStation<ResourceDeposit>("shelf", {InventoryEntry(A, 10, 2), InventoryEntry(B, -1, 0)});
    table->FillInventory(0.55f);
    EXPECT_EQ(table->Inventory()->GetAmount(A), 7);  // min(floor(5.5), 8) more
    EXPECT_EQ(table->Inventory()->GetAmount(B), 0);
    table->FillInventory(3.f);  // clamped to 1: only the room left
    EXPECT_EQ(table->Inventory()->GetAmount(A), 10);
}

// A returned row describes the gap and not the stock: A holds 1 of 3, so its capacity is 2 and its
// amount 0. B is full and gives no row.
TEST_F(RelocatorTest, RequiredItemsListOnlyWhatIsStillMissing) {
    auto table = w.MakeStation<ResourceDeposit>("table", {InventoryEntry(A, 3, 1), InventoryEntry(B, 2, 2)});
    auto rows = table->GetRequiredItems();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Config(), A);
    EXPECT_EQ(rows[0].Capacity(), 2);
    EXPECT_EQ(rows[0].Amount(), 0);
}

// ---- registering while a pass runs, destroyed carriers, disabling ---------------------------------

TEST_F(RelocatorTest, HandlersMayRegisterAndUnregisterDuringThePass) {
    auto d = w.MakeDispenser("supply", A, -1, -1);
    DynamicInventory* first = w.MakeNpc("first", 10, d);
    DynamicInventory* second = w.MakeNpc("second", 10, d);
    DynamicInventory* late = w.MakeNpc("late", 10, d);
    ASSERT_TRUE(d->Register(first));
    ASSERT_TRUE(d->Register(second));
    bool once = true;
    // The handler runs inside the station's own pass, so it changes the interactions while they
    // are being walked. The once flag is cleared before those changes, so the later unit for first
    // leaves them alone.
    d->RequirementDeployed.Add([&](ResourceConfigPtr, InventoryBase* to, int) {
        if (!once || to != first) return;
        once = false;
        d->Unregister(first);   // itself
        d->Unregister(second);  // one the pass has not reached yet
        d->Register(late);      // one that starts now
        d->Register(first);     // and back again, fresh
    });
    w.Step(0.06f, 2);
    EXPECT_EQ(first->GetAmount(A), 1);
    EXPECT_EQ(second->GetAmount(A), 0);
    EXPECT_EQ(late->GetAmount(A), 0);  // not visited in the pass it joined
    // first and late remain. first came back as a new interaction with a fresh timer, so both need
    // two more frames for their next unit.
    EXPECT_EQ(d->InteractionCount(), 2);
    w.Step(0.06f, 2);
    EXPECT_EQ(first->GetAmount(A), 2);
    EXPECT_EQ(late->GetAmount(A), 1);
}

TEST_F(RelocatorTest, DestroyedCarrierIsDroppedAtTheNextFrame) {
    auto d = w.MakeDispenser("supply", A, -1, -1);
    DynamicInventory* npc = w.MakeNpc("npc", 10, d);
    ASSERT_TRUE(d->Register(npc));
    Destroy(&npc->gameObject());
    w.Step(0.06f);
    w.Step(0.06f);
    // Looks at the container itself, so an entry left behind for the dead carrier would be
    // counted.
    EXPECT_EQ(d->interactions.size(), 0u);
}

TEST_F(RelocatorTest, DisablingAStationReleasesItsInteractionsAsUnregisteringWould) {
    w.host->stacking.PlayerPickupSpeedOverride = 0.6f;
    auto d = w.MakeDispenser("supply", A, -1, -1);
    ProgressIndicator* widget = AddWidget(d);
    DynamicInventory* player = w.MakePlayer(1);
    player->AddResource(nullptr, A, 1);  // full: registering raises its MAX marker
    // The marker is wired up by hand here because the test looks at _triggers, the set of keys
    // that hold it open; the station uses itself as the key.
    auto stack = player->gameObject().AddComponent<InventoryStack>();
    stack->_useMaxIndicator = true;
    stack->_maxIndicator.reset(w.world.CreateObject("MAX"));
    stack->_maxIndicator->SetActive(false);
    w.Step(0.05f);
    ASSERT_TRUE(d->Register(player));
    EXPECT_TRUE(widget->Shown());
    EXPECT_TRUE(stack->_triggers.count(d));

    // Disabling must undo all that Register did, including the marker key on the carrier's side. A
    // key left behind would hold MAX open with no station to let it go.
    d->setEnabled(false);
    EXPECT_EQ(d->InteractionCount(), 0);
    EXPECT_FALSE(widget->Shown());
    EXPECT_FALSE(stack->_triggers.count(d));
    d->setEnabled(true);  // back with no interactions: the carrier registers again by a new contact
    EXPECT_EQ(d->InteractionCount(), 0);
    EXPECT_TRUE(d->Register(player));
}

TEST_F(RelocatorTest, DisablingDuringItsOwnPassIsSafe) {
    auto d = w.MakeDispenser("supply", A, -1, -1);
    DynamicInventory* a = w.MakeNpc("a", 10, d);
    DynamicInventory* b = w.MakeNpc("b", 10, d);
    d->Register(a);
    d->Register(b);
    // The first unit to move switches the station off in the middle of its pass, before the other
    // carrier has had its turn.
    d->RequirementDeployed.Add([&](ResourceConfigPtr, InventoryBase*, int) { d->setEnabled(false); });
    w.Step(0.06f, 3);
    // The sum is compared, so the test does not depend on which carrier is served first. The third
    // frame shows that the disabled station moves nothing more.
    EXPECT_EQ(a->GetAmount(A) + b->GetAmount(A), 1);
    EXPECT_EQ(d->interactions.size(), 0u);
}

}  // namespace
