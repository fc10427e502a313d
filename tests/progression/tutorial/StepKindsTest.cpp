// The step kinds that need no venue: the upgrade step over the player's own popup, the floor step over
// the test floors, and the collect step's retry when a spawn request is dropped.
#include "core/floors/FloorConfig.h"
#include "mall/upgrades/UpgradePopup.h"
#include "mall/upgrades/UpgradeSlot.h"
#include "platform/runtime/PlayerPrefs.h"
#include "items/Collectible.h"
#include "progression/tutorial/steps/CollectStep.h"
#include "progression/tutorial/steps/FloorTutorial.h"
#include "progression/tutorial/steps/UpgradeStep.h"
#include "ui/floors/FloorsControllerUI.h"
#include "tests/progression/tutorial/TutorialFixture.h"

using namespace engine;
using namespace tutorial_test;

namespace {

// Launches a real tutorial holding one step of the kind under test, then plays the rest of the
// game by hand. Each fixture puts the step under the tutorial object, lets Start hand that object
// to the manager, and runs frames until the step has had time to begin. The tests then invoke the
// events a step listens to, such as a purchase, a floor switch or a pickup's despawn. Results are
// read from the step itself, the log lines and the stored keys, often after a short Run so that
// the tutorial can react to a completed step.
class UpgradeStepTest : public TutorialTest {
protected:
    // The player's popup with a speed and a stacking slot; the step buys at "InfoDesk".
    UpgradeStep* LaunchUpgrade(bool lock, bool forceOpen, bool zoomToWorker, UpgradeType type = UpgradeType::Speed,
                               bool popupThere = true) {
        step = AddStep<UpgradeStep>("BuySpeed");
        step->_shopPath = "InfoDesk";
        step->_requiredUpgrade = type;
        step->_lockPopup = lock;
        step->_forceOpenPopup = forceOpen;
        step->_zoomToWorker = zoomToWorker;
        popupObject = world.CreateObject("PlayerUpgradePopup");
        popup = popupObject->AddComponent<UpgradePopup>();
        // Only these two types get a slot, so a step that requires another type finds none in this
        // popup.
        for (UpgradeType t : {UpgradeType::Speed, UpgradeType::Stacking}) {
            UpgradeSlot* slot = world.CreateObject("Slot", &popupObject->transform())->AddComponent<UpgradeSlot>();
            slot->_type = t;
            popup->_upgradeSlots.emplace_back(slot);
        }
        popupObject->SetActive(false);  // closed, as the scene has it
        // AddStep has already built the tutorial, so this call returns at once.
        MakeTutorial();
        Start({{"ShowTutorial", "true"}}, [this, popupThere](GameManager& m) {
            m._tutorialControllers = {Ref<GameObject>(tutorialObject)};
            // Without this the popup object still exists, but the manager does not know it, and a
            // test can hand it over later.
            if (popupThere) m._playerUpgradePopup.reset(popupObject);
        });
        Run(1.5f);
        return step;
    }
    // Fires the slot's event directly, with no price involved. The type must be one of the two
    // that LaunchUpgrade gave a slot.
    void Buy(UpgradeType type = UpgradeType::Speed) { popup->GetSlotByType(type)->UpgradeBought.Invoke(); }

    UpgradeStep* step = nullptr;
    GameObject* popupObject = nullptr;
    UpgradePopup* popup = nullptr;
};

TEST_F(UpgradeStepTest, APurchaseInTheLockedPopupCompletesTheStepAndClosesThePopup) {
    LaunchUpgrade(true, true, false);
    ASSERT_TRUE(popup->Open());
    EXPECT_TRUE(popup->Locked());
    // The key is stored when the step starts, before anything is bought.
    EXPECT_EQ(PlayerPrefs::GetInt("upstep_BuySpeed"), 1);
    Buy(UpgradeType::Stacking);
    Run(0.1f);
    EXPECT_FALSE(step->Completed()) << "another slot's purchase";
    Buy();
    Run(0.1f);
    EXPECT_TRUE(HasLine("Completed tutorial: BuySpeed"));
    EXPECT_FALSE(popup->Locked());
}

// Without the lock the step only opens the popup: nothing completes it in this launch, the purchase
// included, and the next launch's tutorial completes it from the key.
TEST_F(UpgradeStepTest, AnUnlockedPopupsPurchaseLeavesTheStepToTheNextLaunch) {
    LaunchUpgrade(false, true, false);
    ASSERT_TRUE(popup->Open());
    EXPECT_FALSE(popup->Locked());
    EXPECT_EQ(PlayerPrefs::GetInt("upstep_BuySpeed"), 1);
    Buy();
    Run(0.5f);
    EXPECT_FALSE(step->Completed());
    EXPECT_TRUE(popup->Open()) << "the popup is the player's to close";
    // The close is announced by hand too, to show that neither the purchase nor the close ends an
    // unlocked step.
    popup->CloseAnimationFinished().Invoke();
    Run(0.5f);
    EXPECT_FALSE(step->Completed());
    EXPECT_FALSE(step->Frozen());
    EXPECT_FALSE(HasLine("Completed tutorial: BuySpeed"));
    // The same step as the next launch builds it.
    auto* relaunched = world.CreateObject("BuySpeed")->AddComponent<UpgradeStep>();
    // The key is built from the object's name, so this second BuySpeed finds the 1 stored by the
    // first and completes inside StartStep.
    relaunched->_shopPath = "InfoDesk";
    relaunched->StartStep();
    EXPECT_TRUE(relaunched->Completed());
}

TEST_F(UpgradeStepTest, TheStoredKeyCompletesTheStepWithinItsStartAndOpensNothing) {
    // Stored before the launch because the step reads the key as it starts.
    PlayerPrefs::SetInt("upstep_BuySpeed", 1);
    LaunchUpgrade(true, true, false);
    EXPECT_TRUE(HasLine("Completed tutorial: BuySpeed"));
    EXPECT_FALSE(step->Frozen());
    EXPECT_FALSE(popup->Open());
}

TEST_F(UpgradeStepTest, TheStoredKeyCompletesTheStepWithoutWaitingForItsPopup) {
    PlayerPrefs::SetInt("upstep_BuySpeed", 1);
    // The last argument keeps the popup from the manager. With no key stored the same launch would
    // wait for it.
    LaunchUpgrade(true, true, false, UpgradeType::Speed, false);
    EXPECT_TRUE(HasLine("Completed tutorial: BuySpeed"));
}

// The third flag asks for a look at a worker after the purchase. With no worker to show, the step
// must still release the player rather than stay frozen on a visit that cannot happen.
TEST_F(UpgradeStepTest, AWorkerVisitWithNoWorkerGivesMovementBackAndCompletes) {
    LaunchUpgrade(true, true, true);
    EXPECT_TRUE(step->Frozen());
    Buy();
    Run(0.1f);
    EXPECT_FALSE(step->Frozen());
    EXPECT_TRUE(HasLine("Completed tutorial: BuySpeed"));
}

TEST_F(UpgradeStepTest, AnUnlockedPopupClosedWithoutAPurchaseGivesMovementBack) {
    LaunchUpgrade(false, true, true);
    ASSERT_TRUE(step->Frozen());
    // Movement comes back inside this call: no frame runs before the check.
    popup->CloseAnimationFinished().Invoke();
    EXPECT_FALSE(step->Frozen());
    EXPECT_FALSE(step->Completed());
}

// The lock is asked for, but no slot sells HireEmployee, so a locked popup could never be released
// by the purchase. The close therefore ends the step instead.
TEST_F(UpgradeStepTest, AMissingSlotLocksNothingWarnsAndEndsAtTheClose) {
    LaunchUpgrade(true, false, false, UpgradeType::HireEmployee);
    EXPECT_FALSE(popup->Locked());
    EXPECT_FALSE(step->Completed());
    popup->CloseAnimationFinished().Invoke();
    Run(0.1f);
    EXPECT_TRUE(HasLine("Completed tutorial: BuySpeed"));
}

// The key stands for a step that really started: one that found no popup stores nothing, so the next
// launch runs it rather than complete it with nothing bought.
TEST_F(UpgradeStepTest, AStepWithoutItsPopupStoresNoKeyAndWaitsForIt) {
    LaunchUpgrade(true, true, false, UpgradeType::Speed, false);
    EXPECT_FALSE(PlayerPrefs::HasKey("upstep_BuySpeed"));
    EXPECT_FALSE(step->Completed());
    EXPECT_FALSE(step->Frozen()) << "nothing started, nothing frozen";
    EXPECT_FALSE(HasLine("[TUTORIAL] BuySpeed: no upgrade popup for InfoDesk; the step is skipped"));
    // Started by hand without its popup, it fails and still stores nothing.
    auto* bare = world.CreateObject("BuyStacking")->AddComponent<UpgradeStep>();
    // This step is not under the tutorial, so nothing holds it back until its popup is there, and
    // StartStep runs straight into the failure.
    bare->_shopPath = "InfoDesk";
    bare->StartStep();
    EXPECT_TRUE(bare->Failed());
    EXPECT_FALSE(PlayerPrefs::HasKey("upstep_BuyStacking"));
    // The popup comes: the waiting step starts at it and a purchase completes it.
    gm->_playerUpgradePopup.reset(popupObject);
    // Only the manager's reference has changed. The test calls nothing on the step, so it is the
    // frames run here that start it.
    Run(1.f);
    EXPECT_EQ(step->Popup(), popup);
    EXPECT_TRUE(popup->Open());
    EXPECT_EQ(PlayerPrefs::GetInt("upstep_BuySpeed"), 1);
    Buy();
    Run(0.1f);
    EXPECT_TRUE(HasLine("Completed tutorial: BuySpeed"));
    EXPECT_FALSE(step->Frozen());
}

TEST_F(UpgradeStepTest, ARestartedStepReleasesItsMovementBlock) {
    LaunchUpgrade(true, true, false);
    ASSERT_TRUE(step->Frozen());
    // The reset alone must release the block, since a restart may come while the popup is still
    // locked.
    step->ResetStep();
    EXPECT_FALSE(step->Frozen());
}

// Launches a floor step that wants the floors window forced open and locked. The target index and
// whether floor 1 is already unlocked are up to the test.
class FloorStepTest : public TutorialTest {
protected:
    FloorTutorial* LaunchFloor(int index, bool unlocked) {
        // Written before Start, so the floor counts as unlocked from the launch on.
        if (unlocked) PlayerPrefs::SetInt("floor-f1-unlocked", 1);
        FloorTutorial* s = AddStep<FloorTutorial>("Upstairs");
        s->_floorIndex = index;
        s->_forceOpenPopup = true;
        s->_lockPopup = true;
        MakeTutorial();
        Start({{"ShowTutorial", "true"}}, [this](GameManager& m) {
            m._tutorialControllers = {Ref<GameObject>(tutorialObject)};
            m.floors()->floors[1].underConstruction = false;
            // Floor 1 is prepared whatever index the step has. The high goal keeps it locked
            // unless the stored key has already unlocked it.
            m.floors()->floors[1]._unlockGoal = 1000000;
        });
        Run(1.5f);
        return s;
    }
};

TEST_F(FloorStepTest, TheWindowIsLockedOnlyForAnUnlockedFloorAndOnlyItsSwitchCompletes) {
    FloorTutorial* s = LaunchFloor(1, true);
    EXPECT_TRUE(HasLine("[TUTORIAL] Force LOCK! True"));
    EXPECT_TRUE(s->LockedWindow());
    // The second argument is the floor arrived at: 2 is ignored by a step that waits for 1, and
    // the same event with 1 completes it.
    gm->FloorSwitched.Invoke(0, 2);
    EXPECT_FALSE(s->Completed()) << "a switch to another floor";
    gm->FloorSwitched.Invoke(0, 1);
    Run(0.1f);
    EXPECT_TRUE(HasLine("Completed tutorial: Upstairs"));
    EXPECT_FALSE(s->LockedWindow()) << "the window is unlocked when the step ends";
}

TEST_F(FloorStepTest, ALockedTargetFloorWaitsWithTheWindowClosedUntilItUnlocks) {
    FloorTutorial* s = LaunchFloor(1, false);
    EXPECT_TRUE(s->WaitingForUnlock());
    EXPECT_EQ(FloorsControllerUI::Instance(), nullptr) << "no window over a floor the player cannot enter";
    EXPECT_FALSE(HasLine("[TUTORIAL] Force LOCK! True"));
    Run(1);
    EXPECT_EQ(FloorsControllerUI::Instance(), nullptr);
    // A goal of 0 is met by whatever the player has, so floor 1 unlocks mid-step without the
    // stored key, and the waiting step goes on to open its window.
    gm->floors()->floors[1]._unlockGoal = 0;
    Run(0.1f);
    EXPECT_FALSE(s->WaitingForUnlock());
    EXPECT_TRUE(HasLine("[TUTORIAL] Force LOCK! True"));
    EXPECT_TRUE(s->LockedWindow()) << "locked open once the floor can be entered";
    EXPECT_FALSE(s->Completed());
}

// Runs the same launch with an index that has no floor behind it.
class FloorIndexOutside : public FloorStepTest, public ::testing::WithParamInterface<int> {};

TEST_P(FloorIndexOutside, IsAnErrorThatEndsTheStepUnfinished) {
    // Floor 1 is unlocked here, so a closed window can only come from the bad index and not from
    // waiting for an unlock.
    LaunchFloor(GetParam(), true);
    EXPECT_TRUE(HasLine("[TUTORIAL] Upstairs: floor " + std::to_string(GetParam()) +
                        " is not in the floor list; the step is skipped"));
    EXPECT_TRUE(HasLine("Tutorial complete")) << "the tutorial goes on past it";
    EXPECT_FALSE(HasLine("Completed tutorial: Upstairs"));
    // A skipped step is passed over but not recorded as finished, which keeps it apart from a
    // completed one.
    EXPECT_FALSE(tutorial->IsTutorialStepFinished("Upstairs"));
    EXPECT_FALSE(HasLine("[TUTORIAL] Force LOCK! True")) << "no window for a floor that is not there";
}

// With three floors the valid indices are 0 to 2, so these are the nearest values on either side.
INSTANTIATE_TEST_SUITE_P(Indices, FloorIndexOutside, ::testing::Values(-1, 3));

TEST_F(TutorialTest, ADroppedSpawnRequestIsRetriedEverySecond) {
    // The test manager has no money-bag template: every request is dropped without a call back.
    CollectStep* s = AddStep<CollectStep>("Bag");
    MakeTutorial();
    Start({{"ShowTutorial", "true"}}, [this](GameManager& m) { m._tutorialControllers = {Ref<GameObject>(tutorialObject)}; });
    Run(1);
    // The launch may already have made more than one request, so the retries are counted from
    // here.
    const int first = s->SpawnRequests();
    ASSERT_GE(first, 1);
    // Three one-second retries fit in this time, with 0.05 seconds to spare for frame rounding: a
    // first count of 1 becomes 4.
    Run(3.05f);
    EXPECT_EQ(s->SpawnRequests(), first + 3);
    EXPECT_FALSE(s->Completed());
}

}  // namespace

namespace {

// Launches a collect step of a chosen type and gives it its pickup by hand, so the tests decide
// when the pickup expires, despawns or sees its boost end.
class BoostCollectTest : public TutorialTest {
protected:
    CollectStep* LaunchCollect(CollectibleType type) {
        CollectStep* s = AddStep<CollectStep>("Rush");
        s->collectibleType = type;
        MakeTutorial();
        Start({{"ShowTutorial", "true"}}, [this](GameManager& m) { m._tutorialControllers = {Ref<GameObject>(tutorialObject)}; });
        Run(1);
        return s;
    }
    // Hands the step a pickup as the manager's spawn would.
    Collectible* Spawn(CollectStep& s) {
        auto* item = world.CreateObject("Pickup")->AddComponent<Collectible>();
        // This call ties the step to the pickup. The events invoked on the item afterwards reach
        // the step through it.
        s.OnSpawned(item);
        return item;
    }
};

// Both boost types must treat an expired pickup alike, so one test runs for each.
class BoostExpiry : public BoostCollectTest, public ::testing::WithParamInterface<CollectibleType> {};

TEST_P(BoostExpiry, APickupThatExpiresUncollectedIsSpawnedAgain) {
    CollectStep* s = LaunchCollect(GetParam());
    Collectible* item = Spawn(*s);
    const int before = s->SpawnRequests();
    // Expired comes before Despawned, and that order is what tells an expiry from a collection: a
    // despawn alone counts as collected. The two events together must make one new request, not
    // two.
    item->Expired.Invoke(*item);
    item->Despawned.Invoke();
    EXPECT_EQ(s->SpawnRequests(), before + 1);
    // The boost's end does not complete a step whose pickup was never collected.
    (GetParam() == CollectibleType::CustomerRush ? gm->CustomerRushFinished : gm->VipDayFinished).Invoke();
    EXPECT_FALSE(s->Completed());
}

INSTANTIATE_TEST_SUITE_P(Boosts, BoostExpiry, ::testing::Values(CollectibleType::CustomerRush, CollectibleType::VIPDay));

TEST_F(BoostCollectTest, ACollectedRushPickupWaitsForTheRushToEnd) {
    CollectStep* s = LaunchCollect(CollectibleType::CustomerRush);
    Collectible* item = Spawn(*s);
    // No Expired came first, so the step takes the pickup as collected.
    item->Despawned.Invoke();
    Run(0.5f);
    EXPECT_FALSE(s->Completed()) << "the pickup is gone but the rush still runs";
    // The end of the other boost must not be mistaken for the end of the rush.
    gm->VipDayFinished.Invoke();
    EXPECT_FALSE(s->Completed());
    gm->CustomerRushFinished.Invoke();
    Run(0.05f);
    EXPECT_TRUE(HasLine("Completed tutorial: Rush"));
}

TEST_F(BoostCollectTest, AMoneyBagCompletesWhenItDespawns) {
    CollectStep* s = LaunchCollect(CollectibleType::MoneyBag);
    Collectible* item = Spawn(*s);
    // A money bag starts no boost to wait for, so the step completes inside this call, before any
    // frame runs.
    item->Despawned.Invoke();
    EXPECT_TRUE(s->Completed());
}

}  // namespace
