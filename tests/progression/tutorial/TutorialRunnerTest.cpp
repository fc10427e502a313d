// The runner: skipping stored steps, one step at a time, what it reports and stores, reminders, and a
// step whose floor goes away under it.
#include "platform/runtime/PlayerPrefs.h"
#include "services/contracts/IAdManager.h"
#include "services/core/PelkCore.h"
#include "tests/progression/tutorial/TutorialFixture.h"

using namespace engine;
using namespace tutorial_test;

namespace {

struct SkipCase {
    const char* stored;
    int skipped;
    int firstRun;  // index of the first step started
    const char* savedAfterFirst;
};

class SkipTable : public TutorialTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTable, StoredStepsAreSkippedAndTheRestRunInOrder) {
    const SkipCase& c = GetParam();
    if (*c.stored) PlayerPrefs::SetString("fnshd_tuts", c.stored);
    Launch({"Intro", "Build", "Serve"});
    Run(1);
    EXPECT_TRUE(HasLine(std::string("TUTSTEP: ") + c.stored));
    int skips = 0;
    for (const char* name : {"Intro", "Build", "Serve"}) skips += HasLine(std::string("Skipped ") + name);
    EXPECT_EQ(skips, c.skipped);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(steps[static_cast<size_t>(i)]->starts, i == c.firstRun ? 1 : 0) << i;
    EXPECT_EQ(tutorial->CurrentStep(), steps[static_cast<size_t>(c.firstRun)]);

    steps[static_cast<size_t>(c.firstRun)]->Finish();
    Run(0.1f);
    // The event names the step's place in the whole list, skipped steps counted; none for skipped steps.
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"TutorialStep" + std::to_string(c.firstRun)});
    EXPECT_EQ(PlayerPrefs::GetString("fnshd_tuts"), c.savedAfterFirst);
}

INSTANTIATE_TEST_SUITE_P(Stored, SkipTable,
                         ::testing::Values(SkipCase{"", 0, 0, "Intro;"}, SkipCase{"Intro;", 1, 1, "Intro;Build;"},
                                           SkipCase{"Intro;Build;", 2, 2, "Intro;Build;Serve;"},
                                           // A name of no step stays where it was and is written back.
                                           SkipCase{"Old;Intro;", 1, 1, "Old;Intro;Build;"},
                                           SkipCase{"Intro;;Build", 2, 2, "Intro;Build;Serve;"}));

TEST_F(TutorialTest, FinishedStepsAreSavedInTheOrderTheyFinished) {
    // Names whose alphabetical order is not the running order; a stored unknown name keeps its place.
    PlayerPrefs::SetString("fnshd_tuts", "Zeta;Old;");
    Launch({"Zeta", "Alpha", "Mid", "Beta"});
    Run(1);
    const char* saved[] = {"Zeta;Old;Alpha;", "Zeta;Old;Alpha;Mid;", "Zeta;Old;Alpha;Mid;Beta;"};
    for (size_t i = 1; i < 4; ++i) {
        steps[i]->Finish();
        Run(0.1f);
        EXPECT_EQ(PlayerPrefs::GetString("fnshd_tuts"), saved[i - 1]) << i;
    }
    EXPECT_TRUE(tutorial->Complete());
}

TEST_F(TutorialTest, EveryStepStoredRunsThroughTheSkipsAndCompletes) {
    PlayerPrefs::SetString("fnshd_tuts", "A;B;");
    Launch({"A", "B"});
    EXPECT_FALSE(tutorial->Complete()) << "complete only once the runner has been through the list";
    Run(1);
    EXPECT_TRUE(tutorial->Complete());
    EXPECT_TRUE(HasLine("Tutorial complete"));
    EXPECT_TRUE(TutorialEvents().empty());
    EXPECT_EQ(tutorial->CurrentStep(), nullptr);
}

TEST_F(TutorialTest, AStepCompletedInItsStartIsExitedThatFrameWithoutAnUpdate) {
    Launch({"Quick", "Next"});
    steps[0]->completeOnStart = true;
    Run(1);
    EXPECT_EQ(steps[0]->starts, 1);
    EXPECT_EQ(steps[0]->updates, 0);
    EXPECT_EQ(steps[0]->exits, 1);
    EXPECT_TRUE(HasLine("DONE Quick"));
    EXPECT_TRUE(HasLine("Completed tutorial: Quick"));
    EXPECT_EQ(steps[1]->starts, 1) << "the next step starts in the same frame";
    EXPECT_GT(steps[1]->updates, 0);
}

TEST_F(TutorialTest, FinishedStepsAreRaisedOnceSavedAndReportedWithTheirDuration) {
    Launch({"Walk", "Talk"});
    std::vector<std::string> raised;
    tutorial->TutorialStepCompleted().Add([&](std::string name) { raised.push_back(name); });
    Run(1);
    // The wall clock set back an hour mid-step must not make the duration negative.
    clock->Advance(TimeSpan::FromHours(-1));
    Run(2.1f);
    steps[0]->Finish();
    Run(0.05f);
    EXPECT_EQ(Param("TutorialStep0", "id"), "Walk");
    EXPECT_EQ(Param("TutorialStep0", "duration"), "3") << "2.1 s rounds up";
    EXPECT_FALSE(Param("TutorialStep0", "time").empty());
    steps[1]->Finish();
    Run(0.05f);
    EXPECT_EQ(raised, (std::vector<std::string>{"Walk", "Talk"}));
    EXPECT_TRUE(tutorial->IsTutorialStepFinished("Talk"));
    EXPECT_TRUE(tutorial->Complete());
    EXPECT_EQ(PlayerPrefs::GetString("fnshd_tuts"), "Walk;Talk;");
}

// "time" is the stored session time in whole seconds; a stored value past the int range stops at its end
// rather than wrapping to a negative time.
TEST_F(TutorialTest, TheTimeParameterIsTheSessionTimeInWholeSecondsSaturated) {
    struct Case {
        float stored;
        const char* time;
    };
    const Case cases[] = {{1234.9f, "1234"}, {3e9f, "2147483647"}, {3e38f, "2147483647"}};
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(cases); ++i) names.push_back("Step" + std::to_string(i));
    Launch(names);
    Run(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        PlayerPrefs::SetFloat(pelk::PelkCore::SessionTimeKey, cases[i].stored);
        steps[i]->Finish();
        Run(0.05f);
        EXPECT_EQ(Param("TutorialStep" + std::to_string(i), "time"), cases[i].time) << cases[i].stored;
    }
}

class VariantNames : public TutorialTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(VariantNames, EventNamesFollowTheVariant) {
    PlayerPrefs::SetInt("override_tutorial", GetParam().first);
    Launch({"Only"});
    Run(1);
    steps[0]->Finish();
    Run(0.05f);
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{GetParam().second});
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantNames,
                         ::testing::Values(std::make_pair(0, "TutorialStep0"), std::make_pair(1, "NT_TutorialStep0"),
                                           std::make_pair(2, "Alt_NT_TutorialStep0")));

TEST_F(TutorialTest, DebugInitializeFinishesEverythingAtOnce) {
    Launch({"A", "B"});
    tutorial->Initialize(true);
    EXPECT_TRUE(tutorial->Complete());
    EXPECT_TRUE(tutorial->IsTutorialStepFinished("A"));
    EXPECT_TRUE(tutorial->IsTutorialStepFinished("B"));
}

TEST_F(TutorialTest, InterstitialsRemindTheCurrentStepOnlyWhileItRuns) {
    Launch({"Only"});
    Run(1);
    pelk::PelkCore::AdManager()->InterstitialClosed().Invoke(true);
    EXPECT_EQ(steps[0]->reminders, 1);
    steps[0]->Finish();
    Run(0.05f);
    ASSERT_TRUE(tutorial->Complete());
    pelk::PelkCore::AdManager()->InterstitialClosed().Invoke(true);
    EXPECT_EQ(steps[0]->reminders, 1) << "no reminder after the last step";
}

TEST_F(TutorialTest, RemindersCanBeSwitchedOffRemotely) {
    Launch({"Only"}, {{"RemindTutorialsAfterInterstitial", "false"}});
    Run(1);
    pelk::PelkCore::AdManager()->InterstitialClosed().Invoke(true);
    EXPECT_EQ(steps[0]->reminders, 0);
}

TEST_F(TutorialTest, AStepOnAnUnloadedFloorZeroWaitsWithArrowsHiddenAndStartsAgainWhenItIsBack) {
    Launch({"Only"});
    Run(1);
    ASSERT_EQ(steps[0]->starts, 1);
    arrow->SetActive(true);
    ASSERT_TRUE(gm->SwitchFloor(1, 0, {}));
    Run(1);
    ASSERT_EQ(gm->InitialMall(), nullptr);
    EXPECT_FALSE(arrow->activeSelf()) << "the arrows point at nothing while floor 0 is away";
    const int updatesAway = steps[0]->updates;
    Run(0.5f);
    EXPECT_EQ(steps[0]->updates, updatesAway) << "no updates without floor 0";
    ASSERT_TRUE(gm->SwitchFloor(0, 0, {}));
    Run(1);
    EXPECT_EQ(steps[0]->resets, 1);
    EXPECT_EQ(steps[0]->starts, 2);
    EXPECT_TRUE(HasLine("[TUTORIAL] Restart Only"));
}

TEST_F(TutorialTest, AStepWhoseTargetsAreDestroyedStartsAgain) {
    Launch({"Only"});
    Run(1);
    steps[0]->lost = true;
    Run(0.05f);
    EXPECT_EQ(steps[0]->resets, 1);
    EXPECT_EQ(steps[0]->starts, 2);
}

TEST_F(TutorialTest, AFloorRoundTripRestartsTheStepOnlyOnceFloorZeroIsActiveAgain) {
    // Up to floor 1, on to floor 2 and back: floor 0's mall is set up a few frames before floor 2 has
    // gone; a step started again then would look for its venue on floor 2.
    Launch({"BuildTable", "Next"});
    steps[0]->venue = "Cafe";
    Run(1);
    ASSERT_EQ(steps[0]->starts, 1);
    ASSERT_NE(steps[0]->found, nullptr);
    for (int floor : {1, 2, 0}) {
        ASSERT_TRUE(gm->SwitchFloor(floor, 0, {})) << floor;
        Run(1);
    }
    ASSERT_EQ(gm->activeFloorIndex(), 0);
    EXPECT_FALSE(HasLine("[TUTORIAL] BuildTable: no venue Cafe; the step is skipped"));
    EXPECT_FALSE(tutorial->IsTutorialStepFinished("BuildTable"));
    EXPECT_EQ(PlayerPrefs::GetString("fnshd_tuts"), "");
    EXPECT_EQ(tutorial->CurrentStep(), steps[0]);
    EXPECT_EQ(steps[0]->starts, 2) << "started again once, on floor 0";
    EXPECT_NE(steps[0]->found, nullptr) << "the venue of floor 0";
    EXPECT_EQ(steps[1]->starts, 0);
    steps[0]->Finish();
    Run(0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("fnshd_tuts"), "BuildTable;");
}

TEST_F(TutorialTest, AStepThatFindsNothingIsNotStoredAndTheNextRuns) {
    PlayerPrefs::SetString("fnshd_tuts", "Intro;");
    Launch({"Intro", "BuildTable", "Next"});
    steps[1]->venue = "Cafe";
    steps[1]->missingPart = true;
    std::vector<std::string> raised;
    tutorial->TutorialStepCompleted().Add([&](std::string name) { raised.push_back(name); });
    Run(1);
    EXPECT_TRUE(HasLine("[TUTORIAL] BuildTable: nothing to point at in Cafe; the step is skipped"));
    EXPECT_EQ(steps[1]->exits, 1) << "exited, so its arrows are hidden";
    EXPECT_EQ(steps[2]->starts, 1);
    EXPECT_FALSE(tutorial->IsTutorialStepFinished("BuildTable"));
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(TutorialEvents().empty());
    steps[2]->Finish();
    Run(0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("fnshd_tuts"), "Intro;Next;");
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"TutorialStep2"});
}

// A first start waits for the step's targets as a restart does: started before its venue was there, the
// step would fail and be passed over for the launch.
TEST_F(TutorialTest, AStepStartsOnlyOnceItsTargetsAreThere) {
    Launch({"BuildTable", "Next"});
    steps[0]->venue = "Cafe";
    steps[0]->there = false;
    arrow->SetActive(true);
    Run(1);
    EXPECT_EQ(steps[0]->starts, 0);
    EXPECT_EQ(steps[1]->starts, 0);
    EXPECT_EQ(tutorial->CurrentStep(), steps[0]);
    EXPECT_FALSE(arrow->activeSelf()) << "no arrow while the step waits";
    steps[0]->there = true;
    Run(0.1f);
    EXPECT_EQ(steps[0]->starts, 1);
    EXPECT_FALSE(HasLine("[TUTORIAL] BuildTable: no venue Cafe; the step is skipped"));
    steps[0]->Finish();
    Run(0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("fnshd_tuts"), "BuildTable;");
}

TEST_F(TutorialTest, TheFirstStepWaitsForFloorZerosMall) {
    // Floor 0 away before the start delay ends: the step starts only once its mall is back and set up.
    Launch({"Only"});
    ASSERT_TRUE(gm->SwitchFloor(1, 0, {}));
    Run(1);
    EXPECT_EQ(steps[0]->starts, 0);
    ASSERT_TRUE(gm->SwitchFloor(0, 0, {}));
    Run(1);
    EXPECT_EQ(steps[0]->starts, 1);
}

}  // namespace
