// The two build steps on the venue tests' small restaurant: a venue's sites and a mall-level site, each
// pointed at by the arrow, completed by its own construction only, and safe when its site is destroyed.
#include "mall/sites/ContructionSite.h"
#include "mall/upgrades/UpgradePopup.h"
#include "progression/tutorial/steps/CollectStep.h"
#include "progression/tutorial/steps/ConstructStep.h"
#include "progression/tutorial/steps/MallConstructStep.h"
#include "progression/tutorial/steps/ServeTutorialForced.h"
#include "progression/tutorial/steps/ShelfStep.h"
#include "progression/tutorial/steps/SupplyStep.h"
#include "progression/tutorial/steps/UpgradeStep.h"
#include "tests/mall/venues/VenueFixture.h"
#include "tests/progression/tutorial/StepStage.h"

using namespace engine;

namespace {

// A stage with paid and free construction sites, some under the restaurant and some directly under
// the mall. Tests create a step with VenueStep or MallStep, start it themselves instead of through
// a runner, and then raise a site's completion event to see whether the step ends.
class TutorialBuildStepsTest : public venues_test::VenueFixture {
protected:
    TutorialBuildStepsTest() {
        autoSpawn = false;
        MakeVenue();
        tableSite = AddSite("Table_2", &restaurant->transform(), Vec3{2, 0, 4});
        grillSite = AddSite("Grill_2", &restaurant->transform(), Vec3{-3, 0, 5});
        corridor = AddSite("Corridor_1", &mallObject->transform(), Vec3{12, 0, 0});
        // Free sites are built as the floor sets them up.
        AddSite("Table_1", &restaurant->transform(), Vec3{-2, 0, 4})->_requiredCash = 0;
        AddSite("Corridor_0", &mallObject->transform(), Vec3{-12, 0, 0})->_requiredCash = 0;
        auto floors = tutorial_test::GiveOneFloor(*gm);
        arrow = tutorial_test::GiveTutorialArrow(world, *gm);
        // Enabling the mall and advancing one frame sets the floor up. All sites and their costs
        // must be in place by now, because this is when Table_1 and Corridor_0, which cost 0, get
        // built.
        mall->setEnabled(true);
        Step(venues_test::kDt);
        // The floor entry is filled by hand, and the tests that take the floor away clear it by
        // hand too.
        floors->floors[0]._mall.reset(mall);
    }
    ContructionSite* AddSite(const std::string& id, Transform* parent, Vec3 at) {
        GameObject* g = world.CreateObject(id, parent);
        g->transform().setPosition(at);
        auto* site = g->AddComponent<ContructionSite>();
        site->_id = id;
        // A cost above zero keeps the site unbuilt when the floor is set up. A caller that wants
        // it built sets 0 on the returned site before the mall is enabled.
        site->_requiredCash = 10;
        return site;
    }
    // Raises the event directly, with no payment and no wait for an animation. The step's handler
    // runs inside this call, so Completed can be checked right after it.
    static void Built(ContructionSite* site) { site->ConstructionAnimationCompleted.Invoke(*site, nullptr); }
    Vec3 Arrow() const { return arrow->transform().position(); }

    // The ids are separated by semicolons. The step is only configured here; the caller starts it.
    ConstructStep* VenueStep(const std::string& ids, int mainIndex = 0) {
        auto* s = world.CreateObject("BuildTable")->AddComponent<ConstructStep>();
        s->_shopPath = "Restaurant";
        s->_siteID = ids;
        s->_mainSiteIndex = mainIndex;
        return s;
    }
    MallConstructStep* MallStep(const std::string& id) {
        auto* s = world.CreateObject("BuildCorridor")->AddComponent<MallConstructStep>();
        s->_siteID = id;
        return s;
    }

    GameObject* arrow = nullptr;
    // Plain pointers that do not follow the objects' lifetime: after a test destroys a site, its
    // pointer here must not be used again.
    ContructionSite* tableSite = nullptr;
    ContructionSite* grillSite = nullptr;
    ContructionSite* corridor = nullptr;
};

TEST_F(TutorialBuildStepsTest, AVenueStepPointsAtItsMainSiteAndOnlyItsListedSitesComplete) {
    ASSERT_EQ(restaurant->GetConstructionSiteById("Table_2"), tableSite);
    // An unknown id is skipped; the main index counts the sites found.
    ConstructStep* step = VenueStep("Missing;Grill_2;Table_2", 1);
    // The sites found are Grill_2 and Table_2, so index 1 is the table. Counted over the ids as
    // written, 1 would be the grill.
    step->StartStep();
    ASSERT_FALSE(step->Completed());
    EXPECT_EQ(step->MainSite(), tableSite);
    EXPECT_EQ(Arrow(), tableSite->IndicatorPosition()) << "the arrow stands at the main site from the start";
    EXPECT_TRUE(arrow->activeSelf());
    Built(corridor);
    EXPECT_FALSE(step->Completed()) << "a site the step does not list";
    Built(grillSite);
    EXPECT_TRUE(step->Completed()) << "any listed site ends the step";
}

TEST_F(TutorialBuildStepsTest, AMallStepCompletesOnItsOwnSiteOnly) {
    MallConstructStep* step = MallStep("Corridor_1");
    step->StartStep();
    ASSERT_FALSE(step->Completed());
    EXPECT_EQ(Arrow(), corridor->IndicatorPosition());
    Built(tableSite);
    EXPECT_FALSE(step->Completed()) << "a venue's site is not the corridor";
    Built(corridor);
    EXPECT_TRUE(step->Completed());
}

TEST_F(TutorialBuildStepsTest, ABuiltMainSiteCompletesWithinTheStart) {
    // Table_1 is free and so already built. Its completion event has passed, and a step that only
    // waited for the event would never end. Table_2 is still unbuilt, which shows that the main
    // site alone decides this.
    ConstructStep* venueStep = VenueStep("Table_1;Table_2");
    venueStep->StartStep();
    EXPECT_TRUE(venueStep->Completed());
    MallConstructStep* mallStep = MallStep("Corridor_0");
    mallStep->StartStep();
    EXPECT_TRUE(mallStep->Completed());
}

TEST_F(TutorialBuildStepsTest, UnknownSitesSkipTheStep) {
    ConstructStep* venueStep = VenueStep("Missing");
    venueStep->StartStep();
    // No event can ever come from a site that was not found, so the step ends at once instead of
    // blocking the tutorial.
    EXPECT_TRUE(venueStep->Completed());
    MallConstructStep* mallStep = MallStep("Table_2");  // a venue's site is not a mall-level one
    mallStep->StartStep();
    EXPECT_TRUE(mallStep->Completed());
}

TEST_F(TutorialBuildStepsTest, DestroyedSitesLoseTheTargetsAndLeaveNoDanglingHandler) {
    ConstructStep* venueStep = VenueStep("Table_2;Grill_2");
    MallConstructStep* mallStep = MallStep("Corridor_1");
    venueStep->StartStep();
    mallStep->StartStep();
    Destroy(&tableSite->gameObject());
    Destroy(&corridor->gameObject());
    // One frame lets the destruction go through before the steps are asked about their targets.
    Step(venues_test::kDt);
    // Losing the main site is enough: Grill_2 still stands, yet the step reports its targets as
    // lost.
    EXPECT_TRUE(venueStep->TargetsLost());
    EXPECT_TRUE(mallStep->TargetsLost());
    // A reminder has to cope with a target that is gone, and it must not count the loss as a
    // completion.
    venueStep->Reminder();
    mallStep->Reminder();
    EXPECT_FALSE(venueStep->Completed());
    // The site that is left still raises into the step; the runner restarts lost steps anyway.
    Built(grillSite);
    EXPECT_TRUE(venueStep->Completed());
    // The reset meets both situations: the venue step has one destroyed and one living site, the
    // mall step has only a destroyed one.
    venueStep->ResetStep();
    mallStep->ResetStep();
}

TEST_F(TutorialBuildStepsTest, TheFloorUnloadedMidStepLeavesBothStepsLostAndHarmless) {
    ConstructStep* venueStep = VenueStep("Table_2");
    MallConstructStep* mallStep = MallStep("Corridor_1");
    venueStep->StartStep();
    mallStep->StartStep();
    // The floor entry lets go of the mall before its object is destroyed, so the entry never
    // refers to a dead mall.
    gm->floors()->floors[0]._mall.reset();
    Destroy(mallObject);
    Step(venues_test::kDt);
    EXPECT_TRUE(venueStep->TargetsLost());
    EXPECT_TRUE(mallStep->TargetsLost());
    venueStep->Reminder();
    mallStep->Reminder();
    // Resetting after the floor has gone must neither reach for the destroyed sites nor mark the
    // step as completed.
    venueStep->ResetStep();
    mallStep->ResetStep();
    EXPECT_FALSE(venueStep->Completed());
    EXPECT_FALSE(mallStep->Completed());
}

// A step started again after a floor's return waits until what it looks up is there: every kind that
// looks up a venue, a site or an upgrade owner answers for it, and answers no once the floor is gone.
TEST_F(TutorialBuildStepsTest, EveryKindThatLooksSomethingUpSaysWhetherItIsThere) {
    struct Case {
        const char* kind;
        // Hides the concrete step type, so that one loop can create and question every kind.
        std::function<TutorialStep*(const std::string& path)> make;
        const char* there;
    };
    // The pointer argument is always null and never read. It only lets the compiler deduce T,
    // which spares the calls the explicit template operator() syntax.
    auto make = [this]<class T>(const std::string& path, T*) {
        auto* s = world.CreateObject("Step")->AddComponent<T>();
        // The path goes to _shopPath where the step type has that field and to _siteID otherwise,
        // as for MallConstructStep. The choice is made at compile time, so a type without
        // _shopPath still compiles.
        if constexpr (requires { s->_shopPath; }) s->_shopPath = path;
        else s->_siteID = path;
        return static_cast<TutorialStep*>(s);
    };
    const Case cases[] = {
        {"CollectStep", [&](const std::string& p) { return make(p, static_cast<CollectStep*>(nullptr)); }, "Restaurant"},
        {"ConstructStep", [&](const std::string& p) { return make(p, static_cast<ConstructStep*>(nullptr)); }, "Restaurant"},
        {"MallConstructStep", [&](const std::string& p) { return make(p, static_cast<MallConstructStep*>(nullptr)); }, "Corridor_1"},
        {"ShelfStep", [&](const std::string& p) { return make(p, static_cast<ShelfStep*>(nullptr)); }, "Restaurant"},
        {"SupplyStep", [&](const std::string& p) { return make(p, static_cast<SupplyStep*>(nullptr)); }, "Restaurant"},
        {"ServeTutorial", [&](const std::string& p) { return make(p, static_cast<ServeTutorial*>(nullptr)); }, "Restaurant"},
        {"ServeTutorialForced", [&](const std::string& p) { return make(p, static_cast<ServeTutorialForced*>(nullptr)); }, "Restaurant"},
        {"UpgradeStep", [&](const std::string& p) { return make(p, static_cast<UpgradeStep*>(nullptr)); }, "Restaurant"},
    };
    // The upgrade step looks up its owner's popup too.
    GameObject* popupObject = world.CreateObject("RestaurantUpgrades");
    // The popup has to exist and be assigned before the loop, or the UpgradeStep case would answer
    // no for "Restaurant". It is created outside the mall, so it outlives the floor below.
    popupObject->AddComponent<UpgradePopup>();
    restaurant->_upgradePopup.reset(popupObject);
    std::vector<std::pair<const char*, TutorialStep*>> present;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The steps are never started in this test: TargetsThere has to answer from a lookup of
        // its own, before StartStep.
        EXPECT_FALSE(c.make("Nowhere")->TargetsThere());
        TutorialStep* step = c.make(c.there);
        EXPECT_TRUE(step->TargetsThere());
        // Kept so that the very steps that said yes are asked again; a changed answer can then
        // only come from the floor's removal.
        present.emplace_back(c.kind, step);
    }
    gm->floors()->floors[0]._mall.reset();
    Destroy(mallObject);
    Step(venues_test::kDt);
    for (auto [kind, step] : present) EXPECT_FALSE(step->TargetsThere()) << kind << " with its floor gone";
}

TEST_F(TutorialBuildStepsTest, AStepDestroyedMidwayIsNotCalledByItsSite) {
    ConstructStep* step = VenueStep("Table_2");
    step->StartStep();
    // The step is destroyed while still listening to the site, with no ResetStep before it, so its
    // own destruction has to end the subscription.
    Destroy(&step->gameObject());
    Step(venues_test::kDt);
    Built(tableSite);  // under the sanitizers: no call into the freed step
    // There is no value left to compare; getting here without a crash is the result.
    SUCCEED();
}

}  // namespace
