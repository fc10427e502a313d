// The shelf step on the market tests' small market: the arrow at the shelf of its item, and only the
// player's own units of that item on that shelf complete it.
#include "items/SupplyZone.h"
#include "progression/tutorial/steps/ShelfStep.h"
#include "tests/mall/market/MarketFixture.h"
#include "tests/progression/tutorial/StepStage.h"

using namespace market_test;

namespace {

class TutorialShelfStepTest : public MarketFixture {
protected:
    TutorialShelfStepTest() {
        autoSpawn = false;
        MakeMarket({apple, bread});
        appleShelf = AddShelf(apple, Vec3{-4, 0, 4}, 0);
        breadShelf = AddShelf(bread, Vec3{4, 0, 4}, 0);
        auto floors = tutorial_test::GiveOneFloor(*gm);
        arrow = tutorial_test::GiveTutorialArrow(world, *gm);
        hands = tutorial_test::GivePlayerHands(world, *gm, 5);
        mall->setEnabled(true);
        Step(venues_test::kDt);
        floors->floors[0]._mall.reset(mall);
        step = world.CreateObject("StockApples")->AddComponent<ShelfStep>();
        step->_shopPath = "Market";
        step->_resource = apple;
        worker = world.CreateObject("Worker")->AddComponent<DynamicInventory>();
    }
    static void Stock(const BuiltShelf& shelf, InventoryBase* from, const ResourceConfigPtr& kind) {
        shelf.stock->ResourceAdded.Invoke(from, shelf.stock, kind, 1);
    }

    BuiltShelf appleShelf, breadShelf;
    GameObject* arrow = nullptr;
    DynamicInventory* hands = nullptr;
    DynamicInventory* worker = nullptr;
    ShelfStep* step = nullptr;
};

TEST_F(TutorialShelfStepTest, OnlyThePlayersUnitOfTheItemOnItsShelfCompletes) {
    hands->AddResource(nullptr, apple, 1);
    step->StartStep();
    ASSERT_FALSE(step->Completed());
    EXPECT_EQ(arrow->transform().position(), appleShelf.shelf->transform().position());
    Stock(breadShelf, hands, bread);
    EXPECT_FALSE(step->Completed()) << "another shelf stocked";
    Stock(appleShelf, worker, apple);
    Stock(appleShelf, nullptr, apple);
    EXPECT_FALSE(step->Completed()) << "units stocked by a worker or from nowhere";
    Stock(appleShelf, hands, bread);
    EXPECT_FALSE(step->Completed()) << "another item on the shelf";
    Stock(appleShelf, hands, apple);
    EXPECT_TRUE(step->Completed());
}

// With none of the item in hand (a relaunch drops what was carried) the shelf alone is a dead end: the
// arrow leads to the item's supply, to the shelf once the player holds some, and back when they are gone.
TEST_F(TutorialShelfStepTest, EmptyHandsAreLedToTheSupplyFirst) {
    SupplyZone* supply = market->GetSupplyZoneForResource(apple.get());
    ASSERT_NE(supply, nullptr);
    const Vec3 toSupply = supply->transform().position(), toShelf = appleShelf.shelf->transform().position();
    ASSERT_NE(toSupply, toShelf);
    hands->AddResource(nullptr, bread, 2);
    step->StartStep();
    EXPECT_EQ(arrow->transform().position(), toSupply) << "carrying only another item";
    hands->AddResource(nullptr, apple, 1);
    step->UpdateStep();
    EXPECT_EQ(arrow->transform().position(), toShelf);
    hands->ReduceResource(apple, 1);
    step->UpdateStep();
    EXPECT_EQ(arrow->transform().position(), toSupply);
    // Without a supply of the item in the venue there is nothing better than the shelf.
    Destroy(&supply->gameObject());
    Step(venues_test::kDt);
    step->UpdateStep();
    EXPECT_EQ(arrow->transform().position(), toShelf);
}

TEST_F(TutorialShelfStepTest, AnItemWithoutAShelfSkipsTheStep) {
    step->_resource = milk;
    step->StartStep();
    EXPECT_TRUE(step->Completed());
}

TEST_F(TutorialShelfStepTest, AShelfDestroyedMidStepLosesTheTargetWithoutACall) {
    step->StartStep();
    Destroy(&appleShelf.shelf->gameObject());
    Step(venues_test::kDt);
    EXPECT_TRUE(step->TargetsLost());
    step->UpdateStep();  // under the sanitizers: nothing of the shelf or its venue is touched
    EXPECT_FALSE(step->Completed());
    step->ResetStep();
    EXPECT_FALSE(step->TargetsLost());
}

// The floor going away mid-step (a floor switch): the venue with its shelf and supply goes, and the step
// neither points anywhere nor calls into them.
TEST_F(TutorialShelfStepTest, TheVenueDestroyedMidStepLeavesTheStepLostAndHarmless) {
    step->StartStep();
    const Vec3 pointed = arrow->transform().position();
    Destroy(&market->gameObject());
    Step(venues_test::kDt);
    EXPECT_TRUE(step->TargetsLost());
    step->UpdateStep();
    EXPECT_EQ(arrow->transform().position(), pointed);
    EXPECT_FALSE(step->TargetsThere());
    step->ResetStep();
    EXPECT_FALSE(step->Completed());
}

}  // namespace
