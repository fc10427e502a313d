// Floor 0's mall sets itself up at its first frame, after the game's start-up has run on the loaded
// floor: the tutorial is chosen and the coffee-shop migration done by then.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/gamemanager/GameManagerLinks.h"
#include "tests/core/floors/FloorsFixture.h"

using namespace engine;

namespace {

using floors_test::FloorsTest;
using floors_test::TestSite;

// A tutorial whose finished steps the test sets.
struct StepsTutorial : Component, IManagedTutorial, IMallTutorial {
    // IsTutorialStepFinished answers from this set alone, so a test can mark steps as done before
    // start-up without raising an event.
    std::set<std::string> finished;
    Event<std::string> stepCompleted;
    void Initialize(bool) override {}
    void StartTutorial(float) override {}
    void SaveSteps() override {}
    bool IsTutorialStepFinished(const std::string& step) const override { return finished.contains(step); }
    Event<std::string>& TutorialStepCompleted() override { return stepCompleted; }
    // The step is recorded before the event goes out, because the mall checks its sites during the
    // call. The other way round, it would still find the step unfinished and leave the site
    // hidden.
    void Finish(const std::string& step) {
        finished.insert(step);
        stepCompleted.Invoke(step);
    }
};

// A site that waits for one tutorial step.
struct GatedSite : TestSite {
    std::string step;
    // The step is read from the scene, so it can be copied only once the fields are loaded. Awake
    // comes after that and before the mall's set-up, which looks at tutorialSteps.
    void Awake() override { tutorialSteps.insert(step); }
};

// Initialising this constant registers the type before the tests run, so the scene loader can
// create a GatedSite from its name in the JSON below. The value itself is not needed.
const bool kRegistered = RegisterComponent<GatedSite, Component>("GatedSite", [](auto& t) {
    t.field("id", &GatedSite::id);
    t.field("step", &GatedSite::step);
});

const char* kGatedFloor = R"({"objects": [
  {"name": "MallA", "components": [{"type": "Mall", "_id": "FirstMall"}],
   "children": [{"name": "Kiosk", "components": [{"type": "GatedSite", "id": "kiosk", "step": "intro"}]}]}]})";

class StartUpOrderTest : public FloorsTest {
protected:
    // A missing line gives the number of lines, which is greater than any real index. It therefore
    // fails as the left side of a "less than" but passes as the right side, so the last line of a
    // chain needs its own HasLine check.
    size_t LineIndex(const std::string& text) const {
        const auto& lines = log.lines();
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
        return static_cast<size_t>(it - lines.begin());
    }
    // Starts with the tutorial shown and one variant, whose steps `finished` are done already.
    StepsTutorial* StartWithTutorial(std::set<std::string> finished) {
        // The scene has to be written before Start, which loads it as the first floor.
        resources.WriteScene("FloorA", kGatedFloor);
        StepsTutorial* tutorial = nullptr;
        // The callback adds the tutorial while the game is still starting, with its finished steps
        // filled in before the manager can choose it.
        Start({{"ShowTutorial", "true"}}, [&](GameManager& manager) {
            GameObject* t = world.CreateObject("Tutorial");
            tutorial = t->AddComponent<StepsTutorial>();
            tutorial->finished = std::move(finished);
            manager._tutorialControllers.emplace_back(t);
        });
        return tutorial;
    }
    // Null when there is no mall, no such site, or a site of another type, so each test asserts on
    // it before use.
    TestSite* Kiosk() const {
        Mall* mall = gm->InitialMall();
        return mall ? dynamic_cast<TestSite*>(mall->GetConstructionSiteById("kiosk")) : nullptr;
    }
};

TEST_F(StartUpOrderTest, TheMallSetsUpAfterTheFirstFloorContinuation) {
    Start();
    ASSERT_TRUE(HasLine("[SEQ] Mall Initialized"));
    // Together with the next line this fixes the order of three events: floor loaded, start-up
    // continued, mall set up.
    EXPECT_LT(LineIndex("[FLOORS] Loaded: FloorA"), LineIndex("[SEQ] First floor loaded"));
    EXPECT_LT(LineIndex("[SEQ] First floor loaded"), LineIndex("[SEQ] Mall Initialized"));
    EXPECT_EQ(CountLines("[SEQ] Mall Initialized"), 1);
}

TEST_F(StartUpOrderTest, ASiteWhoseTutorialStepIsDoneShowsAtSetUp) {
    StartWithTutorial({"intro"});
    TestSite* kiosk = Kiosk();
    ASSERT_NE(kiosk, nullptr);
    EXPECT_TRUE(kiosk->shown) << "the tutorial is chosen before the mall checks its sites";
}

TEST_F(StartUpOrderTest, ASiteWaitingForItsStepShowsWhenTheStepCompletes) {
    StepsTutorial* tutorial = StartWithTutorial({});
    TestSite* kiosk = Kiosk();
    ASSERT_NE(kiosk, nullptr);
    EXPECT_FALSE(kiosk->shown);
    tutorial->Finish("intro");
    // No frame is stepped after Finish, so the site has to appear within the event itself.
    EXPECT_TRUE(kiosk->shown) << "the mall follows the chosen tutorial's steps";
}

}  // namespace
