// Workers that go while they act: destroyed mid-delivery or mid-cleaning, their floor unloaded while
// they walk, and a venue hiring again after a restart. The older task-list worker and the hire-me offer.
#include "WorkerFixture.h"
#include "characters/workers/HireMeWorker.h"
#include "core/wallet/IRewardedOffer.h"

using namespace engine;
using namespace workers_test;
using State = WorkerController::WorkerState;

namespace {

class WorkerLifetimeTest : public WorkerFixture {};

TEST_F(WorkerLifetimeTest, AWorkerDestroyedMidDeliveryLeavesTheStationAndTheZoneServable) {
    // A stack of 5 covers the whole order of 4, so the worker can bring everything in one trip.
    shopConfig->_baseWorkerStack = 5;
    MakeWorkerVenue({burger});
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(burger, 4);
    zone->Deposit()->_transferDuration = 1.f;  // slow enough to catch it in the zone
    WorkerControllerV2* worker = Hire();
    ResourceDeposit* deposit = zone->Deposit();
    // The Delivering state alone could still mean the walk to the table. Requiring the deposit to
    // hold an interaction with this inventory makes sure that the transfer has begun.
    ASSERT_TRUE(StepUntil([&] { return worker->State() == State::Delivering && deposit->HasInteraction(worker->Inventory()); }, 20.f));
    // The worker pointer must not be used after this; the checks below go through the deposit and
    // the restaurant.
    Destroy(&worker->gameObject());
    Run(1.f);
    // An interaction left behind would still refer to the inventory of a worker that is gone.
    EXPECT_EQ(deposit->InteractionCount(), 0);
    EXPECT_EQ(restaurant->GetWorker(0), nullptr);
    // A second worker picks up what is left.
    WorkerControllerV2* next = Hire();
    ASSERT_NE(next, nullptr);
    // The new worker starts with empty hands, so it has to fetch first and then serve at the
    // slowed transfer rate, hence the longer limit.
    ASSERT_TRUE(StepUntil([&] { return !deposit->HasRequirements(); }, 40.f));
}

TEST_F(WorkerLifetimeTest, AWorkerDestroyedMidCleaningFreesTheSeatForTheNext) {
    MakeWorkerVenue();
    auto* seat = AddServedTable<MultipleDropZone>(Vec3{0, 0, 4});
    // The picked slot is where the worker will stand to clean, and switching the trash on is what
    // makes the seat dirty.
    seat->PickNpcSlot();
    seat->ToggleTrash(true, 0);
    // Five seconds leave plenty of cleaning time after the trigger, so the worker is destroyed
    // well before the seat could become clean.
    cleaning->duration = 5.f;
    WorkerControllerV2* worker = Hire();
    ASSERT_TRUE(StepUntil([&] { return Triggered(*worker, "Clean"); }, 15.f));
    Destroy(&worker->gameObject());
    Step(kDt);
    EXPECT_TRUE(seat->Dirty());
    EXPECT_FALSE(seat->pendingCleaning) << "the seat would be skipped by every worker for good";
    WorkerControllerV2* next = Hire();
    // A seat still marked as pending is left alone by a scan, so reaching Cleaning within a second
    // depends on the mark having been cleared.
    ASSERT_TRUE(StepUntil([&] { return next->State() == State::Cleaning; }, 1.f));
    ASSERT_TRUE(StepUntil([&] { return !seat->Dirty(); }, 20.f));
}

TEST_F(WorkerLifetimeTest, TheFloorGoingWhileWorkersWalkEndsThemCleanly) {
    shopConfig->_baseWorkerStack = 3;
    MakeWorkerVenue();
    // The tables stand at x = -4, 0 and 4 and want burger, tea and burger, two of each, so there
    // is work for more than one worker.
    for (int i = 0; i < 3; ++i) AddServedTable(Vec3{-4.f + 4.f * i, 0, 4})->AddJob(i % 2 ? tea : burger, 2);
    auto* seat = AddServedTable<MultipleDropZone>(Vec3{0, 0, 8});
    seat->PickNpcSlot();
    seat->ToggleTrash(true, 0);
    // Ref turns false once its object is destroyed, which the loop at the end relies on; raw
    // pointers would dangle there.
    std::vector<Ref<WorkerControllerV2>> workers;
    for (int i = 0; i < 3; ++i) workers.emplace_back(Hire());
    Run(2.5f);
    int walking = 0;
    for (auto& w : workers) walking += w && w->MovementSystem()->TargetSet() ? 1 : 0;
    // Without at least one worker on its way, unloading the floor would not test what it is meant
    // to.
    EXPECT_GT(walking, 0);
    Destroy(mallObject);  // the floor unloads
    Run(1.f);
    for (auto& w : workers) EXPECT_FALSE(w);
    EXPECT_EQ(WorkerTally::Get().count(), 0);
}

TEST_F(WorkerLifetimeTest, AfterARestartTheSavedLevelHiresAgainAndServes) {
    MakeWorkerVenue({burger});
    restaurant->Upgrade(UpgradeType::HireEmployee);
    // The level has to be saved before the floor is destroyed, since the second venue learns of it
    // through the preferences alone.
    restaurant->SaveState();
    Destroy(mallObject);
    Run(0.5f);
    autoSpawn = true;  // its spawn loop hires up to the saved count
    MakeWorkerVenue({burger});  // a new floor reading the same preferences
    // Hire is not called in this test, so the one worker can come just from the saved level.
    ASSERT_TRUE(StepUntil([&] { return restaurant->WorkerNumber() == 1; }, 5.f));
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(burger, 1);
    ASSERT_TRUE(StepUntil([&] { return !zone->Deposit()->HasRequirements(); }, 20.f));
}

// ---- the older task-list worker ----

TEST_F(WorkerLifetimeTest, TheTaskListWorkerGathersForItsTaskAndServesIt) {
    shopConfig->_baseWorkerStack = 4;
    MakeWorkerVenue<WorkerController>({burger});
    DropZone* zone = AddServedTable(Vec3{0, 0, 4});
    zone->AddJob(burger, 2);
    // AddWorker is called directly because Hire casts to the newer class and would return null for
    // this worker.
    ASSERT_TRUE(restaurant->AddWorker());
    auto* worker = dynamic_cast<WorkerController*>(restaurant->GetWorker(0));
    ASSERT_NE(worker, nullptr);
    Step(kDt);
    ASSERT_EQ(worker->State(), State::Supplying);
    ASSERT_EQ(worker->Tasks().size(), 1u);
    // An order for two burgers becomes two entries in a single task.
    EXPECT_EQ(worker->Tasks()[0]->Orders.size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return !zone->Deposit()->HasRequirements(); }, 30.f));
    ASSERT_TRUE(StepUntil([&] { return worker->Tasks().empty() && worker->State() == State::Idle; }, 2.f));
    Destroy(&worker->gameObject());
    Run(0.5f);
    // The worker listens to the zone while it lives. A handler left after its destruction would be
    // called on an object that no longer exists.
    EXPECT_EQ(zone->RequirementDeployed.Count(), 0u);
}

// ---- the hire-me offer ----

struct FakeOffer : Component, IRewardedOffer {
    // The callback is stored and not called, so the test chooses the moment and the answer and can
    // even answer twice.
    std::function<void(bool)> answer;
    std::string placement;
    bool locked = false;
    void ShowOffer(int, const std::string& p, bool, bool lockPlayer, std::function<void(bool)> a) override {
        placement = p;
        locked = lockPlayer;
        answer = std::move(a);
    }
};

TEST_F(WorkerLifetimeTest, TheHireMeOfferHiresTheExtraWorkerOnlyWhenGranted) {
    MakeWorkerVenue();
    GameObject* popup = world.CreateObject("HireMePopup");
    auto* offer = popup->AddComponent<FakeOffer>();
    // The offer is reached through the popup object registered with the game manager, so this has
    // to be set before the popup is triggered.
    gm->_hireMeWorkerPopup.reset(popup);
    GameObject* object = world.CreateObject("HireMe", &restaurant->transform());
    auto* hireMe = object->AddComponent<HireMeWorker>();
    hireMe->SetOwner(restaurant);
    Ref<HireMeWorker> ref(hireMe);

    hireMe->TriggerPopup();
    EXPECT_EQ(offer->placement, "HireMe");
    EXPECT_TRUE(offer->locked);
    offer->answer(false);
    Step(kDt);
    // A refusal leaves the object in place, which allows the popup to be triggered again below.
    EXPECT_TRUE(ref);
    EXPECT_EQ(restaurant->WorkerNumber(), 0);

    hireMe->TriggerPopup();
    offer->answer(true);
    Step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(restaurant->ExtraWorkerBought());
    EXPECT_EQ(restaurant->WorkerNumber(), 1);
    offer->answer(true);  // a late second answer finds the object gone
    // The count must stay at 1; a callback that still acted after the object was gone would hire a
    // second worker.
    EXPECT_EQ(restaurant->WorkerNumber(), 1);
}

}  // namespace
