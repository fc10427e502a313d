/*
 * Steps a small world by hand and checks how long the boot splash lasts, what it logs and when the
 * game scene takes over. The fixture writes a "Game" scene and builds a GameLoader, then lets
 * simulated time run until that scene is active, while the remote configuration turns ready early,
 * late or not at all. The services are started first, since RunUntilGame makes the remote double
 * ready. Two more tests cap the screen width and fade between scenes; they put the shared screen
 * and time settings back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/boot/GameLoader.h"
#include "core/boot/ResolutionLimiter.h"
#include "core/boot/SceneTransition.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {
// Steps of a quarter second keep the splash arithmetic exact.
constexpr float kDt = 0.25f;

class BootTest : public core_test::ServicesFixture {
protected:
    // The marker object lets a test tell a scene whose objects were really loaded from a mere
    // change of the active scene's name.
    BootTest() {
        resources.WriteScene("Game", R"({"objects": [{"name": "GameMarker"}]})");
        world.scenes().SetBuildList({"Boot", "Game"});
    }
    GameLoader* StartBoot() {
        GameObject* g = world.CreateObject("GameLoader");
        // Inactive while its fields are set, so the loader wakes with its curves and logo in
        // place. Activation therefore comes last.
        g->SetActive(false);
        auto* loader = g->AddComponent<GameLoader>();
        loader->_alphaCurve = AnimationCurve::Linear(0, 0, 1, 1);
        loader->_scaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
        logo = world.CreateObject("Logo")->AddComponent<Image>();
        logo->color = Color(0.2f, 0.4f, 0.6f, 1.f);
        loader->_logo.reset(logo);
        g->SetActive(true);
        return loader;
    }
    bool GameActive() {
        Scene* s = world.scenes().GetActiveScene();
        return s && s->name() == "Game";
    }
    Image* logo = nullptr;
    // Steps until the game scene is active; answers the simulated seconds it took.
    float RunUntilGame(float readyAt, float limit = 10.f) {
        // Time counts from zero on each call, so a test that has already run for a while adds
        // those seconds itself. The limit ends the loop when the game scene never comes, and the
        // bounds on the answer then fail instead of the test hanging.
        float t = 0;
        while (!GameActive() && t < limit) {
            // Done before the step, so the frame that starts at readyAt already sees it: with 1.0
            // that is the fifth quarter-second step. A negative readyAt never fires, and the check
            // of `ready` keeps the event from being raised twice.
            if (readyAt >= 0 && t >= readyAt && !remote->ready) remote->BecomeReady();
            Step(kDt);
            t += kDt;
        }
        return t;
    }
};
}  // namespace

TEST_F(BootTest, RemoteConfigurationReadyDuringTheSplashActivatesRightAfterIt) {
    StartServices();
    StartBoot();
    const float took = RunUntilGame(1.f);
    // The splash lasts 2 s and the configuration is ready at 1 s, so the splash alone sets the
    // time. Two frames of slack cover the scene switch.
    EXPECT_LE(took, 2.f + 2 * kDt);
    EXPECT_GE(took, 2.f);
    EXPECT_EQ(LinesStartingWith("[SPLASH]"),
              (std::vector<std::string>{"[SPLASH] Starting splash animation.", "[SPLASH] Splash ended.",
                                        "[SPLASH] Remote initialized while splash is running.", "[SPLASH] Activating scene"}));
    EXPECT_EQ(analytics->Count("RemoteConfigTimedOut"), 0);
    EXPECT_NE(world.Find("GameMarker"), nullptr);
    EXPECT_EQ(world.Find("GameLoader"), nullptr) << "the boot scene ends when the game scene activates";
}

TEST_F(BootTest, RemoteConfigurationReadyAfterTheSplashActivatesInTheFrameThatSeesIt) {
    StartServices();
    StartBoot();
    const float took = RunUntilGame(3.5f);
    EXPECT_LE(took, 3.5f + 2 * kDt);
    // The 2 s splash leaves 5 - 2 = 3 s of waiting, as the log says. Readiness at 3.5 s cuts that
    // wait short.
    EXPECT_GE(took, 3.5f);
    EXPECT_EQ(LinesStartingWith("[SPLASH]"),
              (std::vector<std::string>{"[SPLASH] Starting splash animation.", "[SPLASH] Splash ended.",
                                        "[SPLASH] Waiting for 3 more seconds.",
                                        "[SPLASH] Remote conf initialized bypassing timeout.", "[SPLASH] Activating scene"}));
    EXPECT_EQ(analytics->Count("RemoteConfigTimedOut"), 0);
}

TEST_F(BootTest, RemoteConfigurationThatNeverFinishesTimesOutAtFiveSeconds) {
    StartServices();
    GameLoader* loader = StartBoot();
    // Eighteen quarter-second steps, which stop half a second before the timeout.
    Run(4.5f, kDt);
    EXPECT_FALSE(GameActive());
    EXPECT_FALSE(loader->sceneLoadOp()->isDone()) << "the game scene is held back until activation";
    const float took = RunUntilGame(-1.f) + 4.5f;
    EXPECT_LE(took, 5.f + 2 * kDt);
    EXPECT_EQ(LinesStartingWith("[SPLASH]"),
              (std::vector<std::string>{"[SPLASH] Starting splash animation.", "[SPLASH] Splash ended.",
                                        "[SPLASH] Waiting for 3 more seconds.",
                                        "[SPLASH] Remote config timeout. Scene loading", "[SPLASH] Activating scene"}));
    EXPECT_EQ(analytics->Count("RemoteConfigTimedOut"), 1);
}

TEST_F(BootTest, AFrozenGameStopsTheSplashClockAndALongSplashTimesOutAtOnce) {
    StartServices();
    GameObject* g = world.CreateObject("GameLoader");
    g->SetActive(false);
    auto* loader = g->AddComponent<GameLoader>();
    // Longer than the 5 s timeout, so the wait that remains after the splash is 5 - 6 = -1 s and
    // the timeout is due at once.
    loader->_splashDuration = 6.f;
    g->SetActive(true);
    Run(1.f, kDt);
    Time::setTimeScale(0.f);
    // Forty frames pass with time stopped. If the splash counted them, it would end here and the
    // game scene would be active.
    Run(10.f, kDt);
    EXPECT_FALSE(GameActive());
    Time::setTimeScale(1.f);
    // The added second is the one run before the freeze; the ten frozen seconds are left out on
    // purpose.
    const float took = RunUntilGame(-1.f) + 1.f;
    EXPECT_LE(took, 6.f + 2 * kDt);
    EXPECT_GE(took, 6.f);
    EXPECT_TRUE(HasLine("[SPLASH] Waiting for -1 more seconds."));
    EXPECT_EQ(analytics->Count("RemoteConfigTimedOut"), 1);
}

TEST_F(BootTest, SplashAnimatesTheLogoScale) {
    StartServices();
    GameLoader* loader = StartBoot();
    Run(1.f, kDt);
    const float s = loader->_logo->transform().localScale().x;
    // Halfway through the 2 s splash the linear curve gives 0.5, so the scale is 1 + 0.5 * 0.2 =
    // 1.1. A frame moves it by 0.025, well inside the tolerance.
    EXPECT_NEAR(s, 1.f + 0.5f * 0.2f, 0.06f);
    // The alpha follows its curve; the colour keeps its red, green and blue.
    EXPECT_NEAR(logo->color.a, (s - 1.f) / 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(logo->color.r, 0.2f);
    EXPECT_FLOAT_EQ(logo->color.b, 0.6f);
}

TEST(ResolutionLimiterTest, CapsTheWidthKeepingTheAspect) {
    struct Case {
        int maxWidth, width, height;
        bool logs;
    };
    // A 1080 x 1920 screen capped at 720 becomes 720 x 1280, since 1920 * 720 / 1080 = 1280. A cap
    // equal to the width or above it changes nothing and logs nothing; the limiter never enlarges.
    for (Case c : {Case{720, 720, 1280, true}, Case{1080, 1080, 1920, false}, Case{2000, 1080, 1920, false}}) {
        SCOPED_TRACE(c.maxWidth);
        // The screen is shared by all cases, so each one starts again from the same resolution.
        Screen::RestoreDefaults();
        Screen::SetResolution(1080, 1920, true);
        LogCapture log;
        {
            World world;
            world.CreateObject("Limiter")->AddComponent<ResolutionLimiter>()->_maxWidth = c.maxWidth;
            world.Step(1.f / 60.f);
        }
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        EXPECT_EQ(log.contains("RESOLUTION set to: 720 : 1280"), c.logs);
    }
    Screen::RestoreDefaults();
}

TEST_F(BootTest, SceneFadesRunOnRealTimeAndLoadsReplaceTheScene) {
    resources.Write("CanvasSceneTransions", R"({"name": "CanvasSceneTransions",
        "components": [{"type": "SceneTransition", "image": "fade", "tweenDuration": 0.5}],
        "children": [{"name": "Fade", "id": "fade", "components": [{"type": "Image"}]}]})");
    // The asset's name differs from the name the created object carries, and the later lookups use
    // the object's name.
    SceneTransition* shown = SceneTransition::create();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject().name(), "CanvasSceneTransition");
    Time::setTimeScale(0.f);
    bool called = false;
    shown->showClass([&] { called = true; });
    // With the time scale at 0, the 0.5 s tween can finish within 0.6 s only if it runs on
    // unscaled time.
    Run(0.6f);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(shown->alpha(), 1.f);
    ASSERT_TRUE(shown->image);
    EXPECT_EQ(shown->image->color, Color(1, 1, 1, 1));
    Time::setTimeScale(1.f);
    shown->hideClass();
    Run(0.6f);
    EXPECT_EQ(world.Find("CanvasSceneTransition"), nullptr);

    SceneTransition::load("Game", 0.25f);
    Run(0.5f);
    EXPECT_FALSE(GameActive()) << "the scene loads once the screen is covered";
    Run(1.5f);
    EXPECT_TRUE(GameActive());
    EXPECT_EQ(world.Find("CanvasSceneTransition"), nullptr);
}
