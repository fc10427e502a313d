// The plain serve step on the venue tests' small restaurant: one picked table at a time, the arrow
// between the supply and that table, and the next table picked once the first is served.
#include "items/SupplyZone.h"
#include "progression/tutorial/steps/ServeTutorial.h"
#include "tests/mall/venues/VenueFixture.h"
#include "tests/progression/tutorial/StepStage.h"

using namespace engine;

namespace {

// Runs a serve step with a goal of two over a venue with two tables and no customers of its own.
// The tests seat burger customers, let Update alternate the step's update with a world frame until
// a table is picked, then serve a table directly. A serve counts only at the picked table and
// clears the pick, so Update has to run again before the next table can be read.
class ServeStepTest : public venues_test::VenueFixture {
protected:
    ServeStepTest() {
        autoSpawn = false;
        MakeVenue();
        auto floors = tutorial_test::GiveOneFloor(*gm);
        arrow = tutorial_test::GiveTutorialArrow(world, *gm);
        mall->setEnabled(true);
        Step(venues_test::kDt);
        floors->floors[0]._mall.reset(mall);
        tables = {AddTable(Vec3{0, 0, 2}), AddTable(Vec3{4, 0, 2})};
        step = world.CreateObject("ServeTwo")->AddComponent<ServeTutorial>();
        step->_shopPath = "Restaurant";
        step->_count = 2;
    }
    // Stops early once the step completes, so a completed step is not updated again.
    void Update(int frames = 1) {
        for (int i = 0; i < frames && !step->Completed(); ++i) {
            step->UpdateStep();
            Step(venues_test::kDt);
        }
    }
    Vec3 Arrow() const { return arrow->transform().position(); }

    GameObject* arrow = nullptr;
    std::vector<DropZone*> tables;
    ServeTutorial* step = nullptr;
};

TEST_F(ServeStepTest, OneTableIsKeptUntilServedThenTheNextIsPicked) {
    step->StartStep();
    Update(5);
    EXPECT_EQ(step->PickedZone(), nullptr) << "no table has an order yet";
    // Both tables get an order before the next update, so the step has a real choice and must hold
    // on to one.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Seat(restaurant->AddCustomer(false, burger)));
    Update(2);
    DropZone* first = step->PickedZone();
    ASSERT_NE(first, nullptr);
    SupplyZone* supply = restaurant->GetSupplyZoneForResource(burger.get());
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(Arrow(), supply->transform().position()) << "empty hands: the arrow is at the supply";

    // Serving the other table leaves the picked one as the target.
    DropZone* other = first == tables[0] ? tables[1] : tables[0];
    Serve(other, burger);
    Update(3);
    EXPECT_EQ(step->PickedZone(), first);
    EXPECT_FALSE(step->Completed()) << "a table served without being picked does not count";

    // The pick is cleared by the serve itself, with no Update after it. This is the first serve
    // that counts, so the step stands at 1 of 2 and stays open.
    Serve(first, burger);
    EXPECT_EQ(step->PickedZone(), nullptr);
    EXPECT_FALSE(step->Completed());
}

TEST_F(ServeStepTest, TheCountOfPickedTablesServedCompletesTheStep) {
    step->StartStep();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Seat(restaurant->AddCustomer(false, burger)));
    // Round 0 picks a table and serves it, for 1 of 2. Round 1 finds the remaining order and
    // reaches 2 of 2, which completes the step without a further Update.
    for (int served = 0; served < 2; ++served) {
        Update(2);
        DropZone* picked = step->PickedZone();
        ASSERT_NE(picked, nullptr) << served;
        Serve(picked, burger);
    }
    EXPECT_TRUE(step->Completed());
}

}  // namespace
