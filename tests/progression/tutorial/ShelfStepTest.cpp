// The shelf step on the market tests' small market: the arrow at the shelf of its item, and only the
// player's own units of that item on that shelf complete it.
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
    EXPECT_FALSE(step->Completed());
    step->ResetStep();
    EXPECT_FALSE(step->TargetsLost());
}

}  // namespace
