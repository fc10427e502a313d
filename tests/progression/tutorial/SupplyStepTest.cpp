// The supply step on the venue tests' small restaurant: only units handed to the player count, and the
// arrow leads to the venue's exit once the player's hands are full.
#include "items/DynamicInventory.h"
#include "items/ResourceDispenser.h"
#include "items/SupplyZone.h"
#include "progression/tutorial/steps/SupplyStep.h"
#include "tests/mall/venues/VenueFixture.h"
#include "tests/progression/tutorial/StepStage.h"

using namespace engine;

namespace {

// Runs a supply step with a goal of three burgers against a venue whose dispenser is fired by
// hand. The constructor gives the manager a floor, an arrow and a player with room for three
// items, and sets the exit before the mall comes up. Progress comes from the dispenser's event and
// its receiver, while the arrow follows how full the player's hands are, so each test drives one
// of the two without the other.
class SupplyStepTest : public venues_test::VenueFixture {
protected:
    SupplyStepTest() {
        autoSpawn = false;
        MakeVenue();
        auto floors = tutorial_test::GiveOneFloor(*gm);
        arrow = tutorial_test::GiveTutorialArrow(world, *gm);
        hands = tutorial_test::GivePlayerHands(world, *gm, 3);
        GameObject* exit = world.CreateObject("Exit", &restaurant->transform());
        exit->transform().setPosition(Vec3{8, 0, 0});
        restaurant->_exitTransform.reset(&exit->transform());
        mall->setEnabled(true);
        Step(venues_test::kDt);
        floors->floors[0]._mall.reset(mall);
        step = world.CreateObject("SupplyBurgers")->AddComponent<SupplyStep>();
        step->_shopPath = "Restaurant";
        step->_resource = burger;
        step->_count = 3;
        // Looked up only after the frame above, in which the mall and its venue set themselves up.
        supply = restaurant->GetSupplyZoneForResource(burger.get());
    }
    // Announces a hand-over without moving any item: the receiver's own count stays as it was.
    void Hand(InventoryBase* receiver, int amount) { supply->Dispenser()->RequirementDeployed.Invoke(burger, receiver, amount); }
    Vec3 Arrow() const { return arrow->transform().position(); }

    GameObject* arrow = nullptr;
    DynamicInventory* hands = nullptr;
    SupplyZone* supply = nullptr;
    SupplyStep* step = nullptr;
};

TEST_F(SupplyStepTest, OnlyUnitsHandedToThePlayerCountTowardTheGoal) {
    ASSERT_NE(supply, nullptr);
    step->StartStep();
    EXPECT_EQ(Arrow(), supply->transform().position()) << "pointed at from the start";
    auto* worker = world.CreateObject("Worker")->AddComponent<DynamicInventory>();
    // Five is more than the goal of three, so counting a worker's units by mistake would complete
    // the step at once.
    Hand(worker, 5);
    Hand(nullptr, 5);
    EXPECT_FALSE(step->Completed()) << "units handed to workers do not count";
    Hand(hands, 2);
    EXPECT_FALSE(step->Completed());
    // Only the player's units add up: 2 leaves the step open, and 2 + 1 = 3 completes it.
    Hand(hands, 1);
    EXPECT_TRUE(step->Completed());
}

TEST_F(SupplyStepTest, FullHandsPointAtTheExit) {
    step->StartStep();
    // The count is set directly, with no hand-over, so the goal does not advance. At 3 of 3 the
    // hands are full and the arrow goes to the exit; at 1 of 3 there is room again and it returns
    // to the supply.
    hands->_currentItemCount = 3;
    step->UpdateStep();
    EXPECT_EQ(Arrow(), (Vec3{8, 0, 0}));
    hands->_currentItemCount = 1;
    step->UpdateStep();
    EXPECT_EQ(Arrow(), supply->transform().position());
}

}  // namespace
