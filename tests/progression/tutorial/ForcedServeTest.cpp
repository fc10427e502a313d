// The forced first serve on the venue tests' small restaurant: its scripted customer, and one destroyed
// before it was seen leaving.
#include "core/floors/FloorConfig.h"
#include "progression/tutorial/steps/ServeTutorialForced.h"
#include "tests/mall/venues/VenueFixture.h"

using namespace engine;

namespace {

// Drives one forced serve step by hand, with no tutorial around it. The constructor builds a venue
// with one table, hands its mall to a one-floor config and points the step at that venue.
// StartStep brings in the step's own customer, and RunStep then alternates the step's update with
// a world frame, so the step sees the customer move. The tests seat, serve or destroy that
// customer and read the step's state in between.
class ForcedServeTest : public venues_test::VenueFixture {
protected:
    ForcedServeTest() {
        autoSpawn = false;
        MakeVenue();
        auto floors = std::make_shared<FloorConfig>();
        floors->floors.emplace_back();
        gm->_floorConfig = floors;
        mall->setEnabled(true);  // sets itself and the restaurant up on its first frame
        Step(venues_test::kDt);
        floors->floors[0]._mall.reset(mall);
        table = AddTable(Vec3{0, 0, 2});
        step = world.CreateObject("ForcedServe")->AddComponent<ServeTutorialForced>();
        step->_shopPath = "Restaurant";
        step->_forcedResource = burger;
        step->_stopRegularCustomerSpawn = true;
    }
    bool RunStep(float seconds) {
        // The seconds are an upper limit: the loop ends at completion, and a time shorter than one
        // kDt runs no frame at all.
        for (int i = 0; i < static_cast<int>(seconds / venues_test::kDt) && !step->Completed(); ++i) {
            step->UpdateStep();
            Step(venues_test::kDt);
        }
        return step->Completed();
    }

    DropZone* table = nullptr;
    ServeTutorialForced* step = nullptr;
};

TEST_F(ForcedServeTest, TheScriptedCustomerLeavingCompletesTheStep) {
    ASSERT_TRUE(mall->IsSetUp());
    step->StartStep();
    ASSERT_FALSE(step->Completed());
    CustomerController* customer = step->Customer();
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(HasLine("[TUTORIAL] Customer spawn pause for Restaurant"));
    ASSERT_TRUE(Seat(customer));
    // These frames also let the step pick the table, which the next check reads.
    EXPECT_FALSE(RunStep(0.5f));
    EXPECT_EQ(step->PickedZone(), table) << "the seated customer's table is picked";
    Serve(table, burger);
    EXPECT_TRUE(RunStep(10));
}

TEST_F(ForcedServeTest, ACustomerDestroyedBeforeItWasSeenLeavingHasLeft) {
    step->StartStep();
    ASSERT_NE(step->Customer(), nullptr);
    Destroy(&step->Customer()->gameObject());
    // The destruction needs a frame of its own before the step looks at its customer again.
    Step(venues_test::kDt);
    EXPECT_TRUE(RunStep(0.1f));
}

TEST_F(ForcedServeTest, AMissingVenueIsAnErrorAndCompletesTheStep) {
    // The path must change before StartStep, which does the lookup: the step is complete with no
    // update run.
    step->_shopPath = "Nowhere";
    step->StartStep();
    EXPECT_TRUE(step->Completed());
    EXPECT_TRUE(HasLine("[TUTORIAL] ForcedServe: no venue Nowhere; the step is skipped"));
}

}  // namespace
