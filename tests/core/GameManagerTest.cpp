/*
 * Drives the game manager through start-up, floor loading, tutorials, freezing, saving and queued
 * camera visits, with recording fakes in place of the player, the tutorials and the toasts. The
 * fixture writes small floor scenes, and MakeManager wires an inactive manager to them and then
 * activates it, which begins start-up. Remote values and stored preferences have to be set before
 * that activation, because start-up reads them. Floors load over the following frames, so the
 * tests step the world before looking at the log, the preferences and the fakes. Tests with
 * several start-up cases build a separate world for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/audio/PelkAudioSource.h"
#include "core/audio/PelkSounds.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/ui/RectTransform.h"
#include "core/floors/FloorConfig.h"
#include "core/floors/Mall.h"
#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "core/gamemanager/GlobalConfig.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "platform/vendors/Haptics.h"

using namespace engine;
using core_test::ServicesFixture;

namespace {
// Records what the manager asks of the player.
struct FakePlayer : Component, IManagedPlayer {
    // Calls are kept in order, so a test can compare the whole sequence and not just whether
    // something happened.
    std::vector<std::string> calls;
    // Set by the test and handed back by Velocity(); the drag hint judges from it whether the
    // player is moving.
    Vec3 velocity{};
    // Each entry pairs the on/off flag with the key that came with it, so a test can check who
    // blocked the movement as well as when.
    std::vector<std::pair<bool, const void*>> movement;
    void LoadState() override { calls.push_back("LoadState"); }
    void SaveState() override { calls.push_back("SaveState"); }
    void UpdateStats() override { calls.push_back("UpdateStats"); }
    void SetTutorialTarget(Vec3) override { calls.push_back("SetTutorialTarget"); }
    void SetTutorialArrowMaterial(const std::string& m) override { calls.push_back("Material " + m); }
    void ToggleHeartbeatOnTutorialArrows(bool on) override { calls.push_back(on ? "Heartbeat on" : "Heartbeat off"); }
    void ToggleMovement(bool on, const void* key, bool) override { movement.emplace_back(on, key); }
    Vec3 Velocity() const override { return velocity; }
};

// A bobbing component that reports whether it was told to follow its curve.
struct FakeFloat : Component, IManagedFloatingMotion {
    // On by default, so the manager is told there is a curve to follow.
    bool hasCurve = true;
    bool following = false;
    bool HasCurve() const override { return hasCurve; }
    void SetFollowCurve(bool on) override { following = on; }
};

// Stands in for one tutorial variant. A variant that was not chosen is expected to keep an empty
// list, which is how the tests tell the selected one from the rest.
struct FakeTutorial : Component, IManagedTutorial {
    std::vector<std::string> calls;
    void Initialize(bool skip) override { calls.push_back(skip ? "Initialize skip" : "Initialize"); }
    // Three characters are enough for the delays used here: 0.5 is printed as "0.500000" and
    // recorded as "0.5".
    void StartTutorial(float delay) override { calls.push_back("Start " + std::to_string(delay).substr(0, 3)); }
    void SaveSteps() override { calls.push_back("SaveSteps"); }
};

// A floor with three spawn points, listed by id in the order the spawn index counts them. Their
// positions all differ, so the player's position reveals which one was used.
const char* kFloorScene = R"({"objects": [
  {"name": "Mall", "components": [{"type": "Mall", "_id": "mall-0",
     "_playerSpawnPoints": ["sp0", "sp1", "sp2"]}],
   "children": [
     {"name": "Spawn0", "id": "sp0", "position": [1, 0, 0]},
     {"name": "Spawn1", "id": "sp1", "position": [5, 0, 5], "rotation": [0, 90, 0]},
     {"name": "Spawn2", "id": "sp2", "position": [-3, 0, 8]}]}]})";

// Sets up what the manager needs to start: a mixer, two floor scenes with the same content and a
// build list that names them. As the floors are alike, tests tell them apart by the scene name in
// the log.
class GameManagerTest : public ServicesFixture {
protected:
    GameManagerTest() {
        Audio::SetMixer(std::make_shared<NullMixer>());
        resources.WriteScene("Floor0", kFloorScene);
        resources.WriteScene("FloorB", kFloorScene);
        world.scenes().SetBuildList({"Boot", "Game", "Floor0", "FloorB"});
    }
    // The mixer is held statically and would otherwise outlive the test.
    ~GameManagerTest() override { Audio::SetMixer(nullptr); }

    static std::shared_ptr<FloorConfig> oneFloor(const std::string& scene = "Floor0") {
        auto c = std::make_shared<FloorConfig>();
        GameManager::FloorEntry e;
        e.floorId = "f0";
        e.name = "Ground";
        e.sceneName = scene;
        c->floors.push_back(e);
        return c;
    }

    // Builds the manager with a player, two tutorial variants and a drag hint; start-up runs at once.
    GameManager* MakeManager(int tutorials = 2, const std::function<void(GameManager&)>& configure = {}) {
        GameObject* g = world.CreateObject("GameManager");
        // Nothing may start before the fields are filled in, so the object stays inactive until
        // the end of this method.
        g->SetActive(false);
        GameManager* gm = g->AddComponent<GameManager>();
        gm->_floorConfig = oneFloor();
        gm->_globalConfig = std::make_shared<GlobalConfig>();
        GameObject* p = world.CreateObject("Player");
        player = p->AddComponent<FakePlayer>();
        gm->_player.reset(p);
        // The pointers belong to the tutorials of the latest manager; entries from an earlier call
        // would shift the indices.
        tutorialVariants.clear();
        for (int i = 0; i < tutorials; ++i) {
            GameObject* t = world.CreateObject("Tutorial" + std::to_string(i));
            tutorialVariants.push_back(t->AddComponent<FakeTutorial>());
            gm->_tutorialControllers.emplace_back(t);
        }
        dragHint = world.CreateObject("DragHint");
        // Hidden at first, so finding it active later means the manager offered it.
        dragHint->SetActive(false);
        gm->_dragTutorial.reset(dragHint);
        gm->_dragTutorialTimer = 1.f;
        // Runs after the defaults are in place and before activation, so a test can replace any of
        // them and start-up still sees the change.
        if (configure) configure(*gm);
        g->SetActive(true);
        return gm;
    }

    // These point at components owned by the world and stay empty until a manager has been made.
    FakePlayer* player = nullptr;
    std::vector<FakeTutorial*> tutorialVariants;
    GameObject* dragHint = nullptr;
};
}  // namespace

TEST_F(GameManagerTest, StartsOnFloorZeroAndInitializesInOrder) {
    StartServices();
    // Stored before the manager exists, as the wallet is read during start-up.
    PlayerPrefs::SetInt("money", 420);
    GameManager* gm = MakeManager();
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_FALSE(HasLine("[SEQ] First floor loaded")) << "the floor loads asynchronously";
    // Three frames: enough for the floor to load and the player to be placed, but not for
    // initialization to finish. Several tests rely on this gap between the two.
    Run(0.05f);
    EXPECT_TRUE(HasLine("[FLOORS] IsLoaded: False"));
    EXPECT_TRUE(HasLine("[FLOORS] Loading: Floor0"));
    EXPECT_TRUE(HasLine("[FLOORS] Loaded: Floor0"));
    EXPECT_TRUE(HasLine("Found a mall in floor Ground: Mall"));
    EXPECT_TRUE(HasLine("[SEQ] First floor loaded"));
    ASSERT_NE(gm->InitialMall(), nullptr);
    EXPECT_EQ(gm->CurrentMall(), gm->InitialMall());
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Floor0");
    EXPECT_EQ(gm->Cash(), 420);
    EXPECT_EQ(gm->PlayerLayer(), LayerMask::NameToLayer("Player"));
    EXPECT_GE(gm->PlayerLayer(), 0);
    // Spawn point 1 by default.
    EXPECT_EQ(gm->Player()->transform().position(), Vec3(5, 0, 5));
    EXPECT_FALSE(gm->initialized());
    Run(0.1f);
    EXPECT_TRUE(gm->initialized());
    // The stored state is loaded before the stats are worked out from it.
    EXPECT_EQ(player->calls, (std::vector<std::string>{"LoadState", "UpdateStats"}));
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Application::runInBackground());
    EXPECT_FALSE(Screen::multiTouchEnabled());
    // The consent double answers finished and authorized unless told otherwise, which is what
    // turns this on.
    EXPECT_TRUE(HasLine("[ANZU] Setting Anzu consent to True"));
    // Start-up changed the multi-touch setting, which is shared with later tests.
    Screen::RestoreDefaults();
}

TEST_F(GameManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirstAlone) {
    StartServices();
    GameManager* first = MakeManager();
    Run(0.2f);
    const int loads = CountLines("[SEQ] First floor loaded");
    GameObject* g = world.CreateObject("GameManager2");
    // This object is active already, so the second manager wakes at once and without a
    // configuration. It has to step aside before it tries to load a floor, or the count of loaded
    // floors would rise.
    g->AddComponent<GameManager>();
    Run(0.1f);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(world.Find("GameManager2"), nullptr);
    EXPECT_EQ(CountLines("[SEQ] First floor loaded"), loads);
    EXPECT_TRUE(first->initialized());
}

TEST_F(GameManagerTest, TutorialSelectionRules) {
    // Each row gives the stored, finished and remote inputs and the index they should lead to with
    // two variants, so 0 and 1 are valid.
    struct Case {
        const char* name;
        int storedOverride;  // -100: none
        bool finishedSteps;
        std::string remote;  // "": none
        int expected;
        bool warns;
    };
    // The stored override is looked at first, then finished steps, then the remote index. A value
    // outside the range gives 0 and a warning, and a bad stored value does not fall through to the
    // remote one: a stored 9 with a remote "1" still gives 0.
    const std::vector<Case> cases = {
        {"stored override wins", 1, true, "0", 1, false},
        {"finished steps pick 0", -100, true, "1", 0, false},
        {"remote index", -100, false, "1", 1, false},
        {"no remote value", -100, false, "", 0, false},
        {"remote out of range", -100, false, "5", 0, true},
        {"negative remote", -100, false, "-1", 0, true},
        {"stored out of range", 9, false, "1", 0, true},
    };
    StartServices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store and one log, so leftovers from the previous row would decide
        // this one.
        PlayerPrefs::DeleteAll();
        log.clear();
        if (c.storedOverride != -100) PlayerPrefs::SetInt("override_tutorial", c.storedOverride);
        // An empty list is enough: it is the presence of the key that counts as having finished
        // steps.
        if (c.finishedSteps) PlayerPrefs::SetString("fnshd_tuts", "[]");
        remote->values.clear();
        if (!c.remote.empty()) remote->values["ActiveTutorialIndex"] = c.remote;
        EXPECT_EQ(GameManager::SelectTutorialIndex(2), c.expected);
        EXPECT_TRUE(PlayerPrefs::HasKey("override_tutorial"));
        // When nothing was stored, the choice is written down, so later launches keep the same
        // variant even if the remote value changes. For a row with a stored value, only the key's
        // presence is checked.
        if (c.storedOverride == -100) {
            EXPECT_EQ(PlayerPrefs::GetInt("override_tutorial", -1), c.expected);
        }
        EXPECT_EQ(!LinesStartingWith("[TUTORIAL]").empty(), c.warns);
    }
}

TEST_F(GameManagerTest, ShownTutorialIsTheSelectedVariantStartedAfterHalfASecond) {
    StartServices({{"ShowTutorial", "true"}, {"ActiveTutorialIndex", "1"}});
    GameManager* gm = MakeManager();
    Run(0.1f);
    EXPECT_EQ(gm->ActiveTutorialIndex(), 1);
    EXPECT_EQ(gm->TutorialController(), &tutorialVariants[1]->gameObject());
    EXPECT_EQ(tutorialVariants[1]->calls, (std::vector<std::string>{"Initialize", "Start 0.5"}));
    // The variant that was not selected must not even be initialized.
    EXPECT_TRUE(tutorialVariants[0]->calls.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("override_tutorial", -1), 1);
    // Long enough to reach the periodic save, 10 s after start-up, which passes on to the active
    // tutorial.
    Run(10.1f);
    EXPECT_EQ(tutorialVariants[1]->calls.back(), "SaveSteps");
}

TEST_F(GameManagerTest, ArrowSwitchesPulseTheBobbingChildAndRecolourTheArrow) {
    resources.Write("Materials/Alt", R"({"type": "Material", "color": "#FF0000", "outline": true})");
    StartServices({{"UseHeartbeatAnimOnTutorialArrow", "true"}, {"UseAlternativeTutorialArrowMaterial", "true"}});
    FakeFloat* bob = nullptr;
    Shape* shape = nullptr;
    // The renderer is a child of the arrow's transform, so the manager has to find the bobbing
    // component on the renderer's side and not on the arrow itself.
    MakeManager(2, [&](GameManager& m) {
        // The arrow moves to each target; its child bobs and draws.
        GameObject* arrow = world.CreateObject("Arrow");
        GameObject* child = world.CreateObject("Float", &arrow->transform());
        bob = child->AddComponent<FakeFloat>();
        shape = child->AddComponent<Shape>();
        m._tutorialArrow.reset(&arrow->transform());
        m._tutorialArrowRenderer.reset(child);
        m._alternateTutorialArrowMaterial = "Materials/Alt";
    });
    Run(0.2f);
    EXPECT_TRUE(bob->following);
    EXPECT_EQ(shape->color, Color(1, 0, 0, 1));
    EXPECT_TRUE(shape->outline);
    // Searched for instead of compared as a list, since loading the state and updating the stats
    // are recorded among the same calls.
    EXPECT_NE(std::find(player->calls.begin(), player->calls.end(), "Material Materials/Alt"), player->calls.end());
    EXPECT_NE(std::find(player->calls.begin(), player->calls.end(), "Heartbeat on"), player->calls.end());
}

TEST_F(GameManagerTest, AnUnknownArrowMaterialLeavesTheArrowAsItWas) {
    StartServices({{"UseAlternativeTutorialArrowMaterial", "true"}});
    Shape* shape = nullptr;
    MakeManager(2, [&](GameManager& m) {
        GameObject* arrow = world.CreateObject("Arrow");
        shape = arrow->AddComponent<Shape>();
        shape->color = Color(0, 0, 1, 1);
        m._tutorialArrow.reset(&arrow->transform());
        m._tutorialArrowRenderer.reset(arrow);
        m._alternateTutorialArrowMaterial = "Materials/Missing";
    });
    Run(0.2f);
    EXPECT_EQ(shape->color, Color(0, 0, 1, 1));
    // The warning names both the object and the missing material, and the arrow keeps the blue it
    // was given above.
    EXPECT_TRUE(HasLine("[RENDER] Arrow: no material \"Materials/Missing\" to draw with"));
}

TEST_F(GameManagerTest, MusicIsSwitchedOffOnlyOnTheFirstSession) {
    StartServices({{"MusicOffByDefault", "true"}});
    MakeManager();
    // Checked without a single step: the music setting is written as part of the activation
    // itself.
    EXPECT_EQ(PlayerPrefs::GetInt("musicState", -1), 0);
}

TEST_F(GameManagerTest, MusicStaysAsStoredOnLaterSessions) {
    // A stored session count makes this a later session, so the remote default must leave the
    // player's own setting alone. It has to be stored before the services start.
    PlayerPrefs::SetInt("pelk-sdk-session-count", 1);
    PlayerPrefs::SetInt("musicState", 1);
    StartServices({{"MusicOffByDefault", "true"}});
    MakeManager();
    EXPECT_EQ(PlayerPrefs::GetInt("musicState", -1), 1);
}

TEST_F(GameManagerTest, InstantUnlockListIsAppendedPieceByPiece) {
    StartServices({{"InstantUnlockSites", "a;;b"}});
    GameObject* g = world.CreateObject("GameManager");
    g->SetActive(false);
    GameManager* gm = g->AddComponent<GameManager>();
    gm->_floorConfig = oneFloor();
    gm->_instantUnlockSites = {"authored"};
    g->SetActive(true);
    Run(0.05f);
    // Splitting "a;;b" at the semicolons gives "a", "" and "b". The empty piece is kept, and the
    // authored entry stays in front.
    EXPECT_EQ(gm->InstantUnlockSites(), (std::vector<std::string>{"authored", "a", "", "b"}));
}

TEST_F(GameManagerTest, DefaultSpawnIndexOutOfRangeLeavesThePlayerWhereTheScenePutIt) {
    resources.WriteScene("FloorBare", R"({"objects": [{"name": "Mall", "components": [{"type": "Mall", "_id": "bare"}]}]})");
    struct Case {
        std::string scene;
        std::string remote;
        Vec3 position;
        std::string warning;  // empty: none
    };
    const Vec3 placed{7, 0, 7};  // where the game scene put the player
    // The default index is 1. With three spawn points the valid range is 0 to 2, so both 3 and -1
    // leave the player alone; on the bare floor there are no points, and even 0 and the default
    // are out of range.
    for (const Case& c : {
             Case{"Floor0", "", {5, 0, 5}, ""},
             Case{"Floor0", "0", {1, 0, 0}, ""},
             Case{"Floor0", "2", {-3, 0, 8}, ""},
             Case{"Floor0", "3", placed,
                  "[SEQ] DefaultSpawnIndex 3 is outside the 3 spawn points; leaving the player where the scene put it"},
             Case{"Floor0", "-1", placed,
                  "[SEQ] DefaultSpawnIndex -1 is outside the 3 spawn points; leaving the player where the scene put it"},
             Case{"FloorBare", "", placed,
                  "[SEQ] DefaultSpawnIndex 1 is outside the 0 spawn points; leaving the player where the scene put it"},
             Case{"FloorBare", "0", placed,
                  "[SEQ] DefaultSpawnIndex 0 is outside the 0 spawn points; leaving the player where the scene put it"},
         }) {
        SCOPED_TRACE(c.scene + " DefaultSpawnIndex '" + c.remote + "'");
        // A second manager in the same world would destroy itself, so each case gets its own
        // world, which ends with the iteration.
        World w;
        w.scenes().SetBuildList({"Boot", "Game", "Floor0", "FloorBare"});
        log.clear();
        GameObject* root = w.CreateObject("PelkCore");
        root->SetActive(false);
        auto* r = root->AddComponent<core_test::TestRemoteConfig>();
        // An empty text means the key is left out altogether, so that the manager's own default
        // applies.
        if (!c.remote.empty()) r->values["DefaultSpawnIndex"] = c.remote;
        root->AddComponent<pelk::PelkCore>();
        root->SetActive(true);
        GameObject* g = w.CreateObject("GameManager");
        g->SetActive(false);
        GameManager* gm = g->AddComponent<GameManager>();
        gm->_floorConfig = oneFloor(c.scene);
        gm->_player.reset(w.CreateObject("Player"));
        // Placed before activation, so an unchanged position afterwards shows that start-up did
        // not move the player.
        gm->Player()->transform().setPosition(placed);
        g->SetActive(true);
        for (int i = 0; i < 3; ++i) w.Step(1.f / 60.f);
        EXPECT_EQ(gm->Player()->transform().position(), c.position);
        const std::vector<std::string> warnings = LinesStartingWith("[SEQ] DefaultSpawnIndex");
        // The whole list is compared, so a repeated warning fails as much as a missing one.
        EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    }
}

TEST_F(GameManagerTest, ABTestEventsGoOutOncePerTestName) {
    StartServices({{"FIRName", "prices"}, {"FIRVariant", "B"}});
    MakeManager();
    ASSERT_EQ(analytics->Count("AB_prices_B"), 1);
    ASSERT_EQ(analytics->Count("included_in_test"), 1);
    const pelk::PelkAnalyticsEvent* included = nullptr;
    for (auto& e : analytics->events)
        if (e.EventId == "included_in_test") included = &e;
    // The parameters are optional on an event, so both the event and its parameters are checked
    // before they are read.
    ASSERT_TRUE(included && included->Parameters);
    EXPECT_EQ(*included->Parameters, (pelk::EventParameters{{"testName", "prices"}, {"variantName", "B"}}));
    // This marker, named after the test, is what keeps the events from being sent again on a later
    // launch.
    EXPECT_EQ(PlayerPrefs::GetInt("fir-exp-prices", 0), 1);
    // AB before included_in_test.
    int ab = -1, inc = -1;
    // Counts of one were asserted above, so each index found here belongs to the single event of
    // its kind.
    for (size_t i = 0; i < analytics->events.size(); ++i) {
        if (analytics->events[i].EventId == "AB_prices_B") ab = static_cast<int>(i);
        if (analytics->events[i].EventId == "included_in_test") inc = static_cast<int>(i);
    }
    EXPECT_LT(ab, inc);
}

TEST_F(GameManagerTest, ABTestEventsAreNotRepeatedOnALaterLaunchNorSentWithoutAName) {
    // Plays the part of an earlier launch that already sent the events for this test name.
    PlayerPrefs::SetInt("fir-exp-prices", 1);
    StartServices({{"FIRName", "prices"}, {"FIRVariant", "B"}});
    MakeManager();
    EXPECT_EQ(analytics->Count("AB_prices_B"), 0);
    EXPECT_EQ(analytics->Count("included_in_test"), 0);
    // The user properties are set on every launch.
    EXPECT_EQ(world.system<AnalyticsBackend>().userProperty("exp_name"), std::optional<std::string>("prices"));
    EXPECT_EQ(world.system<AnalyticsBackend>().userProperty("exp_variant"), std::optional<std::string>("B"));
}

TEST_F(GameManagerTest, ABTestWithoutANameSendsNothing) {
    StartServices({{"FIRVariant", "B"}});
    MakeManager();
    // Searching backwards from position 0 can match only at the start, so any event whose name
    // begins with AB_ gives 0 and fails.
    for (auto& e : analytics->events) EXPECT_NE(e.EventId.rfind("AB_", 0), 0u) << e.EventId;
    EXPECT_EQ(analytics->Count("included_in_test"), 0);
    EXPECT_FALSE(world.system<AnalyticsBackend>().userProperty("exp_name").has_value());
}

TEST_F(GameManagerTest, FloorOverrideReplacesTheListUnlessBrokenOrEmpty) {
    struct Case {
        std::string json;
        bool taken;
        std::string scene;
    };
    // The first list is accepted although one floor has an unknown field and the other no name.
    // Text that does not parse, a goal of the wrong type, an empty or absent list and a top-level
    // array are all refused, and the authored floor stays.
    const std::vector<Case> cases = {
        {R"({"floors": [{"floorId": "b", "name": "B", "sceneName": "FloorB", "_unlockGoal": 3, "extra": 1},
                        {"floorId": "c", "sceneName": "Floor0"}]})", true, "FloorB"},
        {R"({"floors": [)", false, "Floor0"},
        {R"({"floors": [{"_unlockGoal": "many"}]})", false, "Floor0"},
        {R"({"floors": []})", false, "Floor0"},
        {R"({})", false, "Floor0"},
        {R"([1, 2])", false, "Floor0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        World w;
        w.scenes().SetBuildList({"Boot", "Game", "Floor0", "FloorB"});
        log.clear();
        GameObject* root = w.CreateObject("PelkCore");
        root->SetActive(false);
        root->AddComponent<core_test::TestRemoteConfig>()->values["FloorConfigOverride"] = c.json;
        root->AddComponent<pelk::PelkCore>();
        root->SetActive(true);
        GameObject* g = w.CreateObject("GameManager");
        g->SetActive(false);
        GameManager* gm = g->AddComponent<GameManager>();
        gm->_floorConfig = oneFloor();
        g->SetActive(true);
        for (int i = 0; i < 3; ++i) w.Step(1.f / 60.f);
        EXPECT_EQ(HasLine("[PELK][FLOORS] Floor config overridden!"), c.taken);
        // The rejected text is quoted in full in the log, so the search includes it; what follows
        // "Exception:" is left open.
        const auto broken = LinesStartingWith("[PELK][FLOORS] Broken floor config: \"" + c.json + "\". Exception: ");
        EXPECT_EQ(broken.size(), c.taken ? 0u : 1u);
        // Two floors and not three: an accepted override replaces the authored list and is not
        // added to it.
        EXPECT_EQ(gm->floors()->Count(), c.taken ? 2 : 1);
        EXPECT_TRUE(HasLine("[FLOORS] Loading: " + c.scene));
        if (c.taken) {
            EXPECT_EQ(gm->floors()->Item(0)._unlockGoal, 3);
        }
    }
}

TEST_F(GameManagerTest, PausingTwiceFreezesOnceAndTheSecondResumeChangesNothing) {
    StartServices();
    GameManager* gm = MakeManager();
    Run(0.2f);
    // A scale other than 1 shows that resuming gives back the earlier value and not simply normal
    // speed.
    Time::setTimeScale(0.5f);
    world.SendApplicationPause(true);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // This second pause finds the scale already at 0. Remembering it again would make the resume
    // bring back 0 in place of 0.5.
    world.SendApplicationPause(true);
    EXPECT_EQ(Time::timeScale(), 0.f);
    world.SendApplicationPause(false);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Time::setTimeScale(0.75f);
    world.SendApplicationPause(false);
    EXPECT_EQ(Time::timeScale(), 0.75f) << "the second resume must not restore anything";
    EXPECT_FALSE(gm->frozen());
    // Losing the focus freezes the game as a pause does, and it remembers the scale anew: 0.75
    // comes back, not the 0.5 of the first freeze.
    world.SendApplicationFocus(false);
    EXPECT_EQ(Time::timeScale(), 0.f);
    world.SendApplicationFocus(true);
    EXPECT_EQ(Time::timeScale(), 0.75f);
}

TEST_F(GameManagerTest, FreezeMutesAndUnfreezeLeavesSwitchedOffEffectsMuted) {
    StartServices();
    GameManager* gm = MakeManager();
    // Builds an audio source with its wrapper while inactive, so isMusic is settled before the
    // wrapper wakes and takes on its mute state.
    auto wrapper = [&](const char* name, bool music) {
        GameObject* g = world.CreateObject(name);
        g->SetActive(false);
        g->AddComponent<AudioSource>()->playOnAwake = false;
        auto* w = g->AddComponent<PelkAudioSource>();
        w->isMusic = music;
        g->SetActive(true);
        return w;
    };
    PelkAudioSource* fx = wrapper("Fx", false);
    PelkAudioSource* music = wrapper("Music", true);
    // Effects are switched off by the player's setting before the freeze, while music stays on.
    PelkSounds::setFxState(false);
    gm->FreezeAndMuteGame(true, false, FreezeReason::Pause);
    EXPECT_TRUE(fx->mute());
    EXPECT_TRUE(music->mute());
    gm->FreezeAndMuteGame(false, false, FreezeReason::Pause);
    // Unfreezing goes back to what the settings say: effects were off and stay muted, while music
    // is heard again.
    EXPECT_TRUE(fx->mute());
    EXPECT_FALSE(music->mute());
    // ignoreSounds freezes time only.
    gm->FreezeAndMuteGame(true, true, FreezeReason::Pause);
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(Time::timeScale(), 0.f);
    gm->FreezeAndMuteGame(false, true, FreezeReason::Pause);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(GameManagerTest, PeriodicSaveWritesTheWalletLastSeenAndPerMinuteEarnings) {
    StartServices();
    PlayerPrefs::SetInt("money", 77);
    PlayerPrefs::SetInt("total_cash_earnings", 1000);
    MakeManager();
    // Run adds up simulated time, here 570 frames, and stops half a second before the first save
    // is due.
    Run(9.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("player_lastSeen")) << "the first save comes 10 s after start-up";
    // The manager holds the wallet in memory. With the key removed, finding 77 again proves that
    // the save wrote it.
    PlayerPrefs::DeleteKey("money");
    Run(0.6f);
    EXPECT_EQ(PlayerPrefs::GetInt("money", -1), 77);
    EXPECT_EQ(PlayerPrefs::GetInt("total_cash_earnings", -1), 1000);
    EXPECT_TRUE(PlayerPrefs::HasKey("total_cash_earnings_vip"));
    EXPECT_TRUE(PlayerPrefs::HasKey("last_minute_earnings"));
    DateTime seen;
    ASSERT_TRUE(DateTime::TryParseBinaryText(PlayerPrefs::GetString("player_lastSeen"), seen));
    // The manual clock moves along with the frames, so the time saved at about 10 s lies a
    // fraction of a second before the present 10.1 s.
    EXPECT_LT(std::abs((DateTime::Now() - seen).TotalSeconds()), 1.0);
    // The local kind has to survive being stored as text, or later differences would be off by the
    // time zone.
    EXPECT_EQ(seen.Kind(), DateTimeKind::Local);
    EXPECT_EQ(player->calls.back(), "SaveState");
}

TEST_F(GameManagerTest, NothingIsSavedBeforeInitializationNorWhileSkipSaveIsSet) {
    StartServices();
    MakeManager();
    Run(0.05f);  // floor loaded, not yet initialized
    // Pause, resume and quit would all save once the manager is initialized. Before that, the
    // wallet and the other values may not be loaded, and writing them could replace the player's
    // progress.
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.Quit();
    EXPECT_FALSE(PlayerPrefs::HasKey("money"));
    EXPECT_FALSE(PlayerPrefs::HasKey("player_lastSeen"));
    EXPECT_FALSE(PlayerPrefs::HasKey("last_minute_earnings"));
}

TEST_F(GameManagerTest, PauseAndQuitSaveOnceInitialized) {
    StartServices();
    GameManager* gm = MakeManager();
    Run(0.2f);
    // SkipSave is static and outlives the manager, so it has to be set back for the tests that
    // follow.
    GameManager::SkipSave = true;
    world.SendApplicationPause(true);
    EXPECT_FALSE(PlayerPrefs::HasKey("money"));
    GameManager::SkipSave = false;
    world.SendApplicationPause(false);
    // The key was still absent after the skipped pause, so it was written on the way back: the
    // resume saves too.
    EXPECT_EQ(PlayerPrefs::GetInt("money", -1), gm->Cash());
    // Removed again so that only the save on quitting can bring it back.
    PlayerPrefs::DeleteKey("money");
    world.Quit();
    EXPECT_TRUE(PlayerPrefs::HasKey("money"));
}

// Stands in for the toasts while it lives.
struct FakeMessages : IManagedMessages {
    std::vector<std::string> shown;
    // Initialized before the constructor's body runs, so it still sees the previous receiver; the
    // destructor puts that one back.
    IManagedMessages* before = GameManagerLinks::Messages();
    FakeMessages() { GameManagerLinks::SetMessages(this, nullptr); }
    ~FakeMessages() override { GameManagerLinks::SetMessages(before, nullptr); }
    void Show(const std::string& message, float) override { shown.push_back(message); }
};

TEST_F(GameManagerTest, SavesThatFailTellThePlayerOnceAndAreTriedAgainEachTime) {
    StartServices();
    // The fixture installs an in-memory store behind the general interface; the cast reaches its
    // switch for failing saves.
    auto store = std::dynamic_pointer_cast<MemoryPreferences>(PlayerPrefs::Store());
    ASSERT_NE(store, nullptr);
    FakeMessages messages;
    // Set before the manager starts, so the very first periodic save already fails.
    store->FailSaves({SaveFailure::Kind::ReadOnly, "\"/data/preferences.sqlite\": attempt to write a readonly database"});
    MakeManager();
    Run(10.5f);
    // The player is told that progress cannot be saved because the file is read-only. The path and
    // database text of the failure stay out of the message.
    EXPECT_EQ(messages.shown, std::vector<std::string>{"进度无法保存：存档文件只读"});

    const int triedSoFar = store->saveCount();
    // Ten more seconds take in one further periodic save, which with the pause and the quit makes
    // the three attempts expected below.
    Run(10.f);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.Quit();
    // The service root saves on pause too: at least the periodic save, the pause and the quit tried again.
    EXPECT_GE(store->saveCount(), triedSoFar + 3);
    EXPECT_EQ(messages.shown.size(), 1u) << "told once a session, not at every failed save";
}

TEST_F(GameManagerTest, DragHintIsOfferedWhileTheCountIsAtMostOneAndCountsMovement) {
    for (int stored : {0, 1, 2}) {
        SCOPED_TRACE(stored);
        World w;
        w.scenes().SetBuildList({"Boot", "Game", "Floor0"});
        // The preferences are shared between the worlds, and a count left by the previous round
        // would decide this one.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("drag_tutorial_count", stored);
        GameObject* g = w.CreateObject("GameManager");
        g->SetActive(false);
        GameManager* gm = g->AddComponent<GameManager>();
        gm->_floorConfig = oneFloor();
        GameObject* p = w.CreateObject("Player");
        auto* fake = p->AddComponent<FakePlayer>();
        gm->_player.reset(p);
        GameObject* hint = w.CreateObject("Hint");
        hint->SetActive(false);
        gm->_dragTutorial.reset(hint);
        gm->_dragTutorialTimer = 0.5f;
        g->SetActive(true);
        for (int i = 0; i < 3; ++i) w.Step(1.f / 60.f);
        // The hint has been offered fewer than two times at 0 and 1; at 2 the player is taken to
        // know the control.
        EXPECT_EQ(hint->activeSelf(), stored <= 1);
        if (stored > 1) continue;
        // Slow walking does not count; faster than 2 units a second does.
        fake->velocity = {1.9f, 0, 0};
        // A full second at 1.9 is twice the hint's half-second timer, so it would be dismissed by
        // now if slow movement counted.
        for (int i = 0; i < 60; ++i) w.Step(1.f / 60.f);
        EXPECT_TRUE(hint->activeSelf());
        fake->velocity = {0, 0, 2.1f};
        // Forty frames are about 0.67 s, past the 0.5 s timer. The movement is now along z where
        // it was along x, so the speed matters and not the direction.
        for (int i = 0; i < 40; ++i) w.Step(1.f / 60.f);
        EXPECT_FALSE(hint->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("drag_tutorial_count", -1), stored + 1);
    }
}

TEST_F(GameManagerTest, DragHintSlidesUpIntoPlaceAndBackDown) {
    StartServices();
    GameObject* g = world.CreateObject("GameManager");
    g->SetActive(false);
    GameManager* gm = g->AddComponent<GameManager>();
    gm->_floorConfig = oneFloor();
    GameObject* hint = world.CreateObject("Hint");
    auto* rect = hint->AddComponent<RectTransform>();
    // The authored resting place. The hint has to return to exactly this height after sliding in.
    rect->setAnchoredPosition({0, 300});
    hint->SetActive(false);
    gm->_dragTutorial.reset(hint);
    // Far longer than the test runs, so the timer cannot dismiss the hint while the slide is being
    // measured.
    gm->_dragTutorialTimer = 100.f;
    g->SetActive(true);
    Run(0.05f);  // shown once floor 0 has loaded
    EXPECT_TRUE(hint->activeSelf());
    // The slide starts 2000 below the resting place, at 300 - 2000 = -1700, and a frame or so in
    // it is still far down.
    EXPECT_LT(rect->anchoredPosition().y, -1000.f);
    Run(0.15f);
    EXPECT_GT(rect->anchoredPosition().y, -1700.f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300.f);
    gm->ToggleDragTutorial(false);
    Run(0.5f);
    // The object is switched off once it has slid all the way back to -1700, not as soon as the
    // hint is dismissed.
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -1700.f);
}

TEST_F(GameManagerTest, ConsentIsOffWithoutAFinishedAuthorizedAnswer) {
    // With no consent service on the root, nobody can give an authorized answer, and that has to
    // count as a refusal.
    StartServices({}, /*withConsent=*/false);
    MakeManager();
    EXPECT_TRUE(HasLine("[ANZU] Setting Anzu consent to False"));
}

TEST(CurrentGameTest, HapticStateWritesOneOnFirstReadAndDrivesHaptics) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    EXPECT_TRUE(CurrentGame::hapticState());
    // Reading the setting for the first time stores the default, so the key exists from then on.
    EXPECT_EQ(PlayerPrefs::GetInt("hapticState", -1), 1);
    CurrentGame::setHapticState(false);
    EXPECT_FALSE(Haptics::Instance().enabled());
    EXPECT_FALSE(CurrentGame::hapticState());
    // Haptics is a single shared instance, so switching it back on also leaves it enabled for
    // later tests.
    CurrentGame::setHapticState(true);
    EXPECT_TRUE(Haptics::Instance().enabled());
    EXPECT_FLOAT_EQ(CurrentGame::incomeMultiplier(), 1.f);
    CurrentGame::setRushTicket(3);
    EXPECT_EQ(PlayerPrefs::GetInt("rushTicket", 0), 3);
    PlayerPrefs::SetStore(nullptr);
}

namespace {
// Adds a virtual camera that follows the player from a distance of 10 to a started manager, and
// waits until it is initialized. Each test then queues visits and watches three things: what the
// camera follows, its distance and the blocking of the player's movement.
class CameraVisitsTest : public GameManagerTest {
protected:
    // Done in SetUp because the fatal assertions below return from the function and cannot be used
    // in a constructor.
    void SetUp() override {
        StartServices();
        GameObject* g = world.CreateObject("GameManager");
        g->SetActive(false);
        gm = g->AddComponent<GameManager>();
        gm->_floorConfig = oneFloor();
        GameObject* p = world.CreateObject("Player");
        player = p->AddComponent<FakePlayer>();
        gm->_player.reset(p);
        GameObject* r = world.CreateObject("FollowCamera");
        vcam = r->AddComponent<VirtualCamera>();
        framing = r->AddComponent<FramingTransposer>();
        framing->cameraDistance = 10.f;
        vcam->follow.reset(&p->transform());
        gm->_virtualCam.reset(r);
        g->SetActive(true);
        Run(0.2f);
        ASSERT_TRUE(gm->initialized());
        ASSERT_FLOAT_EQ(gm->DefaultCameraDistance(), 10.f);
        // Start-up put the player on spawn point 1. Moved to the origin, so that the distances in
        // the visits can be read straight off their coordinates.
        p->transform().setPosition({0, 0, 0});
        // Forgets whatever start-up asked for, leaving the first entry to the first visit.
        player->movement.clear();
    }
    // Counts the helper objects that visits to a point create, found by name, to show that none is
    // left behind.
    int Pivots() {
        int n = 0;
        for (GameObject* o : world.AllObjects(true)) n += o->name() == "CameraCheckoutPivot";
        return n;
    }
    // Equal to the player's transform when the camera is home; during a visit it is something
    // else.
    Transform* Followed() const { return vcam->follow.get(); }
    GameManager* gm = nullptr;
    VirtualCamera* vcam = nullptr;
    FramingTransposer* framing = nullptr;
};
}  // namespace

TEST_F(CameraVisitsTest, QueuedVisitsPlayInOrderAndEveryFinishIsCalled) {
    std::vector<std::string> events;
    gm->CameraCheckout(Vec3(10, 0, 0), 0.f, 1.f, std::nullopt, [&] { events.push_back("finish A"); },
                       [&] { events.push_back("arrive A"); });
    gm->CameraCheckout(Vec3(0, 0, 10), 0.f, 1.f, std::nullopt, [&] { events.push_back("finish B"); },
                       [&] { events.push_back("arrive B"); });
    // The visit that is about to play counts as queued along with the one behind it.
    EXPECT_EQ(gm->queuedCameraVisits(), 2u);
    // The pan takes 0.5 s and the hold 1 s, so at 0.7 s the camera has arrived at A and is still
    // holding.
    Run(0.7f);
    EXPECT_EQ(events, (std::vector<std::string>{"arrive A"}));
    ASSERT_NE(Followed(), nullptr);
    EXPECT_EQ(Followed()->position(), Vec3(10, 0, 0));
    // At 1.7 s the hold at A has ended at 1.5 s, and the camera is panning straight on to B.
    Run(1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"arrive A", "finish A"}));
    EXPECT_NE(Followed(), &gm->Player()->transform()) << "no return to the player between visits";
    Run(0.6f);
    EXPECT_EQ(events.back(), "arrive B");
    EXPECT_EQ(Followed()->position(), Vec3(0, 0, 10));
    // B is reached at 2.0 s, held until 3.0 s and followed by a 0.5 s glide home, so by 4.0 s the
    // last finish has been called.
    Run(1.7f);
    EXPECT_EQ(events, (std::vector<std::string>{"arrive A", "finish A", "arrive B", "finish B"}));
    EXPECT_EQ(Followed(), &gm->Player()->transform());
    Run(0.1f);
    EXPECT_EQ(Pivots(), 0) << "every pivot is removed";
    // Blocked from the start of the first visit until the camera was back, once each way.
    ASSERT_GE(player->movement.size(), 2u);
    EXPECT_FALSE(player->movement.front().first);
    EXPECT_EQ(player->movement.front().second, gm);
    EXPECT_TRUE(player->movement.back().first);
    // No entry before the last one may give movement back, or the player could walk off between
    // two visits.
    for (size_t i = 0; i + 1 < player->movement.size(); ++i) EXPECT_FALSE(player->movement[i].first);
}

TEST_F(CameraVisitsTest, PointsWithinThreeUnitsOfTheFollowedPositionAreDropped) {
    struct Case {
        Vec3 point;
        bool played;
    };
    // The limit is inclusive: a point exactly 3 units away is dropped, while 3.1 is played.
    for (Case c : {Case{{2.9f, 0, 0}, false}, Case{{0, 0, 3.f}, false}, Case{{3.1f, 0, 0}, true}}) {
        SCOPED_TRACE(c.point.x + c.point.z);
        int calls = 0;
        gm->CameraCheckout(c.point, 0.f, std::nullopt, std::nullopt, [&] { ++calls; }, [&] { ++calls; });
        EXPECT_EQ(gm->queuedCameraVisits(), c.played ? 1u : 0u);
        Run(2.f);
        // A dropped point calls neither callback, so a caller must not wait for them. A played one
        // calls both, once each.
        EXPECT_EQ(calls, c.played ? 2 : 0);
    }
}

TEST_F(CameraVisitsTest, ZoomHoldsForTheDurationThenTheDistanceIsRestored) {
    bool finished = false;
    // A 0.5 s delay, a 2 s hold and a zoom factor of 0.8, which takes the distance from 10 to 8.
    // With a pan and a glide home of 0.5 s each, the visit arrives at 1.0 s, leaves at 3.0 s and
    // finishes at 3.5 s.
    gm->CameraCheckout(Vec3(8, 0, 0), 0.5f, 2.f, 0.8f, [&] { finished = true; });
    Run(0.1f);
    // The zoom is applied at the start of the visit, while the delay is still running.
    EXPECT_FLOAT_EQ(framing->cameraDistance, 8.f);
    Run(0.6f);  // the delay: the pan has not reached the point yet
    EXPECT_LT(Followed()->position().x, 8.f);
    Run(0.5f);
    EXPECT_EQ(Followed()->position(), Vec3(8, 0, 0));
    Run(1.8f);  // still holding
    EXPECT_FLOAT_EQ(framing->cameraDistance, 8.f);
    EXPECT_EQ(Followed()->position(), Vec3(8, 0, 0));
    Run(0.4f);
    // At 3.4 s the camera is on its way home: the distance is back already, but finish waits for
    // the player to be reached.
    EXPECT_FLOAT_EQ(framing->cameraDistance, 10.f);
    EXPECT_FALSE(finished);
    Run(0.6f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Followed(), &gm->Player()->transform());
}

TEST_F(CameraVisitsTest, TargetVisitArrivesAfterThePanAndFinishesAfterTheReturn) {
    GameObject* target = world.CreateObject("Target");
    target->transform().setPosition({0, 0, 20});
    float arrivedAt = -1, finishedAt = -1, t = 0;
    gm->CameraCheckout(target->transform(), 0.f, 3.f, std::nullopt, [&] { finishedAt = t; }, [&] { arrivedAt = t; });
    for (; t < 6.f; t += 1.f / 60.f) {
        Step();
        // The target moves during the hold, which must not change when the visit ends.
        if (t > 1.f && t < 2.f) target->transform().setPosition({0, 0, 20 + (t - 1.f)});
    }
    EXPECT_NEAR(arrivedAt, 0.5f, 0.05f);
    // Pan, hold and return add up to 4 s. The tolerance allows for whole frames and for `t` being
    // advanced after the step in which the callback runs.
    EXPECT_NEAR(finishedAt, 0.5f + 3.f + 0.5f, 0.1f);
    EXPECT_EQ(Followed(), &gm->Player()->transform());
}

TEST_F(CameraVisitsTest, AVisitWhoseTargetIsDestroyedEndsAtOnce) {
    GameObject* target = world.CreateObject("Target");
    target->transform().setPosition({0, 0, 20});
    bool finished = false, arrived = false;
    gm->CameraCheckout(target->transform(), 0.f, 10.f, std::nullopt, [&] { finished = true; }, [&] { arrived = true; });
    Run(0.2f);
    // Destroyed at 0.2 s, in the middle of the 0.5 s pan, so the camera never gets there.
    Destroy(target);
    Run(0.8f);
    EXPECT_FALSE(arrived);
    // Finish comes long before the 10 s hold would be over, and although arrival was never
    // reported. Code that waits for finish is therefore not left hanging.
    EXPECT_TRUE(finished);
    EXPECT_EQ(Followed(), &gm->Player()->transform());
    EXPECT_TRUE(player->movement.back().first);
}

// The pivot lives in the active floor's scene: a floor switch frees it while its visit waits. Whenever
// that happens, the visit ends and the camera, its distance and the player's movement come back.
TEST_F(CameraVisitsTest, AVisitWhosePivotIsFreedEndsAndGivesTheCameraBack) {
    struct Case {
        const char* phase;
        float freedAt;  // seconds after queueing: pan 0-0.5, hold 0.5-1.5, glide home 1.5-2.0
    };
    for (Case c : {Case{"pan", 0.2f}, Case{"hold", 0.9f}, Case{"glide home", 1.7f}}) {
        SCOPED_TRACE(c.phase);
        player->movement.clear();
        int finished = 0;
        // The zoom to 8 gives the visit a camera distance that it has to restore however it ends.
        gm->CameraCheckout(Vec3(10, 0, 0), 0.f, 1.f, 0.8f, [&] { ++finished; });
        Run(c.freedAt);
        for (GameObject* o : world.AllObjects(true))
            if (o->name() == "CameraCheckoutPivot") Destroy(o);
        Run(1.5f);
        // Exactly one call: neither lost with the pivot nor repeated when the visit would have
        // ended by itself.
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(Followed(), &gm->Player()->transform());
        EXPECT_FLOAT_EQ(framing->cameraDistance, 10.f);
        ASSERT_FALSE(player->movement.empty());
        EXPECT_TRUE(player->movement.back().first);
        // The next visit plays as the first of a new run.
        bool arrived = false;
        // A visit may go without a finish callback. That this one plays shows that the broken
        // visit was taken off the queue and does not block it.
        gm->CameraCheckout(Vec3(0, 0, 10), 0.f, std::nullopt, std::nullopt, nullptr, [&] { arrived = true; });
        Run(2.f);
        EXPECT_TRUE(arrived);
        EXPECT_EQ(Followed(), &gm->Player()->transform());
    }
}
