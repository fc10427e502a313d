// The job-step worker on a small fixture: the workplace search by priority under capacity, the two
// step kinds with their clearances and walks, the step loop, and the nearest relocator.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/movement/AIMovementSystem.h"
#include "characters/workers/WorkerAIController.h"
#include "core/CoreTestSupport.h"
#include "items/DynamicInventory.h"
#include "items/InteractionPass.h"
#include "items/InteractionPoint.h"
#include "items/Resource.h"
#include "items/ResourceInventorySystem.h"
#include "items/ResourceRelocator.h"
#include "items/Workplace.h"
#include "platform/runtime/GameObject.h"

using namespace engine;

namespace {

// Each test sets up stations and workplaces, adds workers, then lets short runs pass. Loads are
// put in and taken out by hand between the runs, so a step moves on through the inventory turning
// full or empty and no worker has to finish a walk.
class JobWorkerTest : public core_test::ServicesFixture {
protected:
    // A station part at `at` with its interaction point beside it and a roomy inventory.
    ResourceRelocator* Station(const char* name, Vec3 at, InteractionTypeEnum type, bool workers = true, int space = 10) {
        // The relocator gets its inventory and its point by hand. The point lies one unit along z
        // from the station, so a worker's destination has to be compared with the point and not
        // with the station.
        GameObject* g = world.CreateObject(name);
        g->transform().setPosition(at);
        auto* inventory = g->AddComponent<DynamicInventory>();
        inventory->SetCapacity(nullptr, space);
        auto* relocator = g->AddComponent<ResourceRelocator>();
        relocator->_inventory.reset(inventory);
        relocator->InteractionType(type);
        relocator->CanWorkerUseAsInventory(workers);
        GameObject* p = world.CreateObject(std::string(name) + "Point");
        p->transform().setPosition(at + Vec3{0, 0, 1});
        relocator->InteractionLocation(p->AddComponent<InteractionPoint>());
        return relocator;
    }
    // Steps may be left out, which is enough for a test that looks just at which workplace is
    // taken.
    Workplace* Place(int priority, int capacity, std::vector<JobStep> steps = {}) {
        auto* place = world.CreateObject("Workplace")->AddComponent<Workplace>();
        place->Priority(priority);
        place->WorkerCapacity(capacity);
        place->Steps() = std::move(steps);
        return place;
    }
    // The target's role depends on the step type: a supply step brings to it, a deliver step
    // fetches from it.
    static JobStep Step(StepTypes type, ResourceRelocator* target) {
        JobStep s;
        s.StepType(type);
        s.TargetRelocator(target);
        return s;
    }
    // A worker carrying a grid of two cells.
    WorkerAIController* Worker(Vec3 at = {}) {
        // The object stays inactive while it is put together, so the position, the grid size and
        // the sibling components are in place before the controller becomes active.
        GameObject* g = world.CreateObject("JobWorker");
        g->SetActive(false);
        g->transform().setPosition(at);
        g->AddComponent<AIMovementSystem>();
        auto* grid = g->AddComponent<ResourceInventorySystem>();
        // 1 x 1 x 2 gives the two cells that Fill uses up with its two items. Change one and the
        // other has to follow, or the worker no longer counts as full.
        grid->inventorySize = GridSize{1, 1, 2};
        g->AddComponent<InteractionPass>();
        auto* worker = g->AddComponent<WorkerAIController>();
        g->SetActive(true);
        return worker;
    }
    void Fill(WorkerAIController& w) {
        for (int i = 0; i < 2; ++i) w._inventorySystem->AddToInventory(world.CreateObject("Item")->AddComponent<Resource>());
    }
    static void Empty(WorkerAIController& w) { w._inventorySystem->ResetInventory(true); }
    // A clearance is a pass for the station's interaction point, held by the worker's own
    // InteractionPass.
    static bool Cleared(WorkerAIController& w, ResourceRelocator* r) {
        return w._interactionPass->HasPassForPoint(r->InteractionLocation());
    }
    // This compares the last destination given to the movement system, so it tells where the
    // worker was sent and not that it has arrived.
    static bool HeadsFor(WorkerAIController& w, ResourceRelocator* r) {
        return (w._movementSystem->LastLocation() - r->InteractionLocation()->transform().position()).magnitude() < 1e-4f;
    }
};

TEST_F(JobWorkerTest, TakesTheLowestPriorityWorkplaceWithRoomAndSearchesEverySecond) {
    // The workplace with the higher number is created first, so taking them in order of creation
    // would give the wrong result.
    Workplace* later = Place(2, 1);
    Workplace* first = Place(1, 1);
    WorkerAIController* a = Worker();
    WorkerAIController* b = Worker();
    WorkerAIController* c = Worker();
    Run(0.1f);
    // Priority 1 wins and its single place goes to the first worker; the second falls back to
    // priority 2, and the third finds both full.
    EXPECT_EQ(a->_workplace.get(), first);
    EXPECT_EQ(b->_workplace.get(), later);
    EXPECT_EQ(c->_workplace.get(), nullptr);
    ASSERT_EQ(first->Workers().size(), 1u);
    first->WorkerCapacity(2);
    // The first search came at the start, so 0.1 + 0.5 = 0.6 s is still inside the one-second
    // wait, while the next run brings the total to 1.2 s and past it.
    Run(0.5f);
    EXPECT_EQ(c->_workplace.get(), nullptr) << "it looks again only a second later";
    Run(0.6f);
    EXPECT_EQ(c->_workplace.get(), first);
}

// Supply: fetch from the nearest giver that lets workers use it, bring to the target; one clearance at a time.
TEST_F(JobWorkerTest, ASupplyStepFetchesFromTheNearestGiverAndBringsToItsTarget) {
    ResourceRelocator* shelf = Station("Shelf", {0, 0, 20}, InteractionTypeEnum::GetResourcesFromInteractors);
    ResourceRelocator* far = Station("FarCrate", {8, 0, 0}, InteractionTypeEnum::GiveResourcesToInteractors);
    // The locked crate is the closest giver, at 1 against 3 and 8, so it would be chosen if the
    // worker flag were ignored.
    ResourceRelocator* locked = Station("Locked", {1, 0, 0}, InteractionTypeEnum::GiveResourcesToInteractors, false);
    ResourceRelocator* near = Station("NearCrate", {3, 0, 0}, InteractionTypeEnum::GiveResourcesToInteractors);
    Place(0, 1, {Step(StepTypes::SupplyResource, shelf)});
    WorkerAIController* w = Worker();
    Run(0.1f);
    EXPECT_TRUE(HeadsFor(*w, near));
    EXPECT_TRUE(Cleared(*w, near));
    EXPECT_FALSE(Cleared(*w, far) || Cleared(*w, locked));
    // A full grid ends the fetching half of the step: the giver's pass is withdrawn, the target's
    // is granted and the worker is sent on.
    Fill(*w);
    Run(0.1f);
    EXPECT_FALSE(Cleared(*w, near));
    EXPECT_TRUE(Cleared(*w, shelf));
    EXPECT_TRUE(HeadsFor(*w, shelf));
    // An empty grid ends the bringing half. With a single step the index wraps back to 0 and the
    // fetching starts over.
    Empty(*w);
    Run(0.1f);
    EXPECT_FALSE(Cleared(*w, shelf));
    EXPECT_EQ(w->_stepIndex, 0);  // one step: round again
    EXPECT_TRUE(HeadsFor(*w, near));
}

// Deliver: fetch at the target, bring to the nearest taker with room for more than a full load.
TEST_F(JobWorkerTest, ADeliverStepFetchesAtItsTargetAndBringsToATakerWithRoom) {
    ResourceRelocator* oven = Station("Oven", {0, 0, 5}, InteractionTypeEnum::GiveResourcesToInteractors);
    // This counter is nearer than the other, 2 against 6, so distance alone would pick it. Its
    // space of 2 equals the worker's load of 2 and is refused; the space of 3 passes.
    ResourceRelocator* full = Station("FullCounter", {2, 0, 0}, InteractionTypeEnum::GetResourcesFromInteractors, true, 2);
    ResourceRelocator* counter = Station("Counter", {6, 0, 0}, InteractionTypeEnum::GetResourcesFromInteractors, true, 3);
    ResourceRelocator* supply = Station("Supply", {0, 0, -9}, InteractionTypeEnum::GiveResourcesToInteractors);
    Place(0, 1, {Step(StepTypes::DeliverResource, oven), Step(StepTypes::SupplyResource, counter)});
    WorkerAIController* w = Worker();
    Run(0.1f);
    EXPECT_TRUE(HeadsFor(*w, oven));
    EXPECT_TRUE(Cleared(*w, oven));
    Fill(*w);
    Run(0.1f);
    EXPECT_FALSE(Cleared(*w, oven));
    EXPECT_FALSE(Cleared(*w, full)) << "room for exactly one load is not enough";
    EXPECT_TRUE(Cleared(*w, counter));
    EXPECT_TRUE(HeadsFor(*w, counter));
    Empty(*w);
    Run(0.1f);
    EXPECT_FALSE(Cleared(*w, counter));
    EXPECT_EQ(w->_stepIndex, 1);  // on to the supply step
    // The oven is a giver as well, and at 5 against 9 it is closer than the supply station, so it
    // now serves as the source for the second step.
    EXPECT_TRUE(HeadsFor(*w, oven)) << "the nearest giver for the supply step";
    (void)supply;
}

TEST_F(JobWorkerTest, ADeliverStepWithNoTakerLooksAgainEverySecond) {
    ResourceRelocator* oven = Station("Oven", {0, 0, 5}, InteractionTypeEnum::GiveResourcesToInteractors);
    Place(0, 1, {Step(StepTypes::DeliverResource, oven)});
    WorkerAIController* w = Worker();
    Run(0.1f);
    Fill(*w);
    Run(0.1f);
    // The pass for the oven is withdrawn as soon as the load is full, even though there is no
    // taker to go to yet.
    EXPECT_FALSE(Cleared(*w, oven));
    ResourceRelocator* counter = Station("Counter", {6, 0, 0}, InteractionTypeEnum::GetResourcesFromInteractors);
    // The counter appears after a search has already failed. A run of 1.1 s is long enough to
    // include the next one.
    Run(1.1f);
    EXPECT_TRUE(HeadsFor(*w, counter));
}

struct NearCase {
    const char* name;
    float first, second;  // distances of two givers, the first found first
    bool secondWins;
};

class JobWorkerNearest : public JobWorkerTest, public ::testing::WithParamInterface<NearCase> {};

// Nearness goes by the difference of the two distances rounded to a whole unit.
TEST_P(JobWorkerNearest, ComparesDistancesByTheirRoundedDifference) {
    // The two givers stand on opposite sides of a worker at the origin. With 3 and 2.4 the
    // difference of 0.6 rounds to 1 and B wins; with 3 and 2.5 the difference of 0.5 must still
    // leave A, the first found, in place.
    ResourceRelocator* a = Station("A", {GetParam().first, 0, 0}, InteractionTypeEnum::GiveResourcesToInteractors);
    ResourceRelocator* b = Station("B", {-GetParam().second, 0, 0}, InteractionTypeEnum::GiveResourcesToInteractors);
    WorkerAIController* w = Worker();
    // The search is called directly with no run before it, so the worker has not moved and the
    // distances are those of the case.
    EXPECT_EQ(w->NearestRelocator(InteractionTypeEnum::GiveResourcesToInteractors), GetParam().secondWins ? b : a);
    // Neither station is a taker, so a search for that type has to answer null.
    EXPECT_EQ(w->NearestRelocator(InteractionTypeEnum::GetResourcesFromInteractors), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, JobWorkerNearest,
                         ::testing::Values(NearCase{"ClearlyNearer", 6, 3, true}, NearCase{"WithinHalfAUnit", 3, 2.6f, false},
                                           NearCase{"ExactlyHalf", 3, 2.5f, false}, NearCase{"OverHalf", 3, 2.4f, true},
                                           NearCase{"Farther", 3, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
