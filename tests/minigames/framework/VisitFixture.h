#pragma once
// A game manager over the floors fixture, a visit manager with its fade and top bar, the real panel
// templates, a mini-game scene "Mini" holding a registered game manager, and an ad-pacing double.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/gamemanager/GameManagerLinks.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesInteractor.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/QuitMiniGamesRewardedPanel.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/floors/FloorsFixture.h"

namespace minigames_test {

// A camera 10 m back from the origin and a 1 m world label, as the mall's site and idle-box labels are.
inline engine::Camera* MakeLabelCamera(engine::World& world) {
    engine::GameObject* g = world.CreateObject("Camera");
    g->transform().setPosition({0, 0, -10});
    return g->AddComponent<engine::Camera>();
}
inline engine::GameObject* MakeWorldLabel(engine::World& world, const char* name, engine::Camera& camera,
                                          engine::Transform* parent = nullptr) {
    using namespace engine;
    GameObject* g = world.CreateObject(name, parent);
    g->AddComponent<RectTransform>()->setSizeDelta({100, 100});
    Canvas* c = g->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    c->worldCamera.reset(&camera);
    g->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    g->AddComponent<Image>();
    return g;
}
// The names of the world labels the next frame draws.
inline std::vector<std::string> DrawnWorldLabels(engine::World& world) {
    std::vector<std::string> names;
    for (const engine::UiDrawItem& it : world.system<engine::CanvasSystem>().BuildDrawList())
        if (it.renderMode == engine::RenderMode::WorldSpace) names.push_back(it.graphic->gameObject().name());
    return names;
}

// Stands in for a game's manager: it opens the start panel when its scene starts.
struct MiniGameDouble : engine::Component {
    void Start() override { StartPanel::show(7, MinigamesManager::gamePrettyName); }
};
inline const bool kMiniRegistered = [] {
    engine::RegisterComponent<MiniGameDouble, engine::Component>("MiniGameDouble");
    MinigameScenes::RegisterManagerType("MiniGameDouble");
    return true;
}();

struct AdPacingDouble : IManagedAdPacing {
    std::vector<std::string> rewarded;
    std::vector<std::pair<std::string, bool>> interstitials;  // placement, forced
    std::function<void(bool)> pending;
    void SetAllowInterstitials(bool) override {}
    void Initialize() override {}
    void ResetInterstitialTimer() override {}
    bool showInterstitial(bool, bool forced, const std::string& placement, std::function<void(bool)>) override {
        interstitials.emplace_back(placement, forced);
        return true;
    }
    void showRewarded(const std::string& placement, std::function<void(bool)> result) override {
        rewarded.push_back(placement);
        pending = std::move(result);
    }
    void Answer(bool watched) {
        auto fn = std::move(pending);
        pending = nullptr;
        if (fn) fn(watched);
    }
};

inline std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(GORVENNA_ASSETS_DIR) + "/resources/" + path + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class VisitTest : public floors_test::FloorsTest {
protected:
    VisitTest() {
        for (const char* t : {StartPanel::TemplatePath, RewardedEndPanel::TemplatePath, QuitMiniGamesRewardedPanel::TemplatePath})
            resources.Write(t, ReadAsset(t));
        resources.WriteScene("Mini", R"({"objects": [{"name": "Game", "components": [{"type": "MiniGameDouble"}]}]})");
        resources.WriteScene("Empty", R"({"objects": [{"name": "Nothing"}]})");
        world.scenes().SetBuildList({"Boot", "Game", "FloorA", "FloorB", "FloorC", "Mini", "Empty"});
        MinigamesManager::ResetVisit();
        MinigamesInteractor::canOpen = true;
        MinigamesManager::MoneyEarned = 0;
        MinigamesManager::TotalPaid = 0;
        StartPanel::StartButtonClicked = nullptr;
    }
    ~VisitTest() override {
        MinigamesManager::ResetVisit();
        GameManagerLinks::SetAdPacing(nullptr, nullptr);
    }

    // The game, its floors and the visit manager; `remoteValues` as the remote configuration.
    void StartVisits(std::map<std::string, std::string> remoteValues = {}) {
        Start(std::move(remoteValues));
        // Beside the game manager, not on the floor that the visit unloads.
        engine::Scene* game = gm->gameObject().scene();
        engine::GameObject* host = world.CreateObject("Minigames", nullptr, game);
        host->SetActive(false);
        engine::GameObject* fade = world.CreateObject("Fade", nullptr, game);
        fadeImage = fade->AddComponent<engine::Image>();
        topBar = world.CreateObject("TopBar", nullptr, game);
        manager = host->AddComponent<MinigamesManager>();
        manager->fadeImage.reset(fadeImage);
        manager->topPanel.reset(topBar);
        host->SetActive(true);
        pacingOwner = world.CreateObject("AdPacing", nullptr, game);
        GameManagerLinks::SetAdPacing(&ads, pacingOwner);
        Run(0.1f);
    }
    // Opens a visit of `scene` and runs until the game's start panel is up.
    void Enter(const std::string& scene = "Mini") {
        ASSERT_TRUE(MinigamesManager::Play(scene, "Mini Title", MinigamesInteractor::EndCallback()));
        Run(1.5f);
        ASSERT_EQ(MinigamesManager::State(), MinigamesManager::VisitState::InGame);
    }
    template <class T>
    T* Panel() { return world.FindObjectOfType<T>(); }
    // Winnings of `earned` and the top bar's quit: the quit panel, its needle held at `angle`.
    QuitMiniGamesRewardedPanel* QuitWith(int earned, float angle) {
        MinigamesManager::MoneyEarned = earned;
        manager->OnQuitGameClicked();
        QuitMiniGamesRewardedPanel* quit = Panel<QuitMiniGamesRewardedPanel>();
        if (!quit) return nullptr;
        quit->multiplier->StopRotation();
        quit->multiplier->SetAngle(angle);
        return quit;
    }
    void RunToIdle() {
        for (int i = 0; i < 600 && MinigamesManager::State() != MinigamesManager::VisitState::Idle; ++i) Step();
        Run(0.1f);
    }
    int Floors() { return LoadedFloorEntries(); }

    MinigamesManager* manager = nullptr;
    engine::Image* fadeImage = nullptr;
    engine::GameObject* topBar = nullptr;
    engine::GameObject* pacingOwner = nullptr;
    AdPacingDouble ads;
};

}  // namespace minigames_test
