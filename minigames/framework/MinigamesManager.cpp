/*
 * Runs a mini-game visit from the mall and back. Play checks the request, fills the static visit
 * data and starts the entry coroutine; Stop starts the exit coroutine, which waits for the entry
 * to end. Both coroutines change scenes only while the fade image covers the view, and both wait
 * on callbacks from the game manager to learn that the floor has gone or come back. The state and
 * winnings are static, so panels reach them without a manager, but the coroutines run on the
 * instance that Awake publishes.
 */
#include "minigames/framework/MinigamesManager.h"

#include <algorithm>

#include "core/floors/FloorDebugKeys.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/WindowAds.h"
#include "core/gamemanager/AdRequests.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesInteractor.h"
#include "minigames/framework/QuitMiniGamesRewardedPanel.h"
#include "minigames/framework/StartPanel.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/PersistentCall.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

// A game's view fills the screen from its entry to its exit: no label of the mall is drawn over it.
const char kLabelsKey = 0;
// The hold is identified by the key's address, so the release must pass the same key. Releasing
// without a canvas system does nothing.
void HoldMallLabels(World* world, bool hold) {
    if (!world) return;
    if (hold) world->system<CanvasSystem>().HoldWorldLabels(&kLabelsKey, nullptr);
    else if (CanvasSystem* canvases = world->findSystem<CanvasSystem>()) canvases->ReleaseWorldLabels(&kLabelsKey);
}

const bool minigamesManagerRegistered = [] {
    RegisterComponent<MinigamesManager, Component>("MinigamesManager", [](auto& t) {
        t.field("objectsToHide", &MinigamesManager::objectsToHide);
        t.field("fadeImage", &MinigamesManager::fadeImage);
        t.field("topPanel", &MinigamesManager::topPanel);
    });
    // Lets a button in the scene data call the quit handler by name.
    UiActions::Register<MinigamesManager>("MinigamesManager", "OnQuitGameClicked", &MinigamesManager::OnQuitGameClicked);
    return true;
}();

// The key of the framework's handler on the start panel's event.
const void* const kStartKey = &MinigamesManager::_playedMinigame;

// Builds the list in drawing order: a root without a canvas counts as order 0, and the stable sort
// keeps equal orders as they were found. Roots "A" at 5 and "B" at 0 give "B,A".
std::string OpenPanels(World& world) {
    std::vector<std::pair<int, std::string>> open;
    for (MinigamePanel* panel : world.FindObjectsOfType<MinigamePanel>()) {
        if (panel->closing()) continue;
        GameObject& root = panel->transform().root()->gameObject();
        const Canvas* canvas = root.GetComponent<Canvas>();
        open.emplace_back(canvas ? canvas->sortingOrder : 0, root.name());
    }
    std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string names;
    for (const auto& [order, name] : open) names += (names.empty() ? "" : ",") + name;
    return names;
}

void LogEvent(const std::string& id) { pelk::PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent(id)); }

// The callbacks the sequences hand out are made here, outside the coroutines: g++ 12 frees what a
// lambda made inside a coroutine captured by value when the coroutine ends, copies included.
struct Flag {
    // Shared between the coroutine and the callback, so a callback that arrives after the
    // coroutine has ended still writes to live memory.
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::function<void()> Setter() const {
        return [d = done] { *d = true; };
    }
    std::function<bool()> IsSet() const {
        return [d = done] { return *d; };
    }
};

// The handle is checked when the load completes, since the manager may be gone by then; a load
// without a scene leaves the active scene as it was.
std::function<void(AsyncOperation&)> ActivateWhenLoaded(Ref<MinigamesManager> self) {
    return [self](AsyncOperation& done) {
        if (self && done.scene()) self->world().scenes().SetActiveScene(done.scene());
    };
}

// The mall's reward prompts wait while a visit has the view; they open once the mall shows again.
const char kPromptsKey = 0;
void HoldMallPrompts(bool held) {
    if (GameManager* gm = GameManager::Instance()) gm->MallPrompts().SetHeld(held, &kPromptsKey);
}

// Polled by the debug opening: false until the game manager exists, is initialized and has a
// current mall.
bool FirstFloorUp() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->initialized() && gm->CurrentMall() != nullptr;
}

}  // namespace

// ---- the visit ----

bool MinigamesManager::Play(const std::string& sceneName, const std::string& prettyName, std::function<void()> onEndCallback) {
    // The refusals come before any static is written, so a refused call leaves a running visit's
    // name, winnings and callback intact.
    MinigamesManager* self = _instance.get();
    if (!self) {
        Log::Error("[MINIGAMES] No mini-game manager in the game scene: '" + sceneName + "' refused");
        return false;
    }
    if (_state != VisitState::Idle) {
        Log::Warning("[MINIGAMES] A visit is under way: '" + sceneName + "' refused");
        return false;
    }
    std::string why;
    if (!MinigameScenes::IsPlayable(self->world(), sceneName, why)) {
        Log::Error("[MINIGAMES] Cannot open '" + sceneName + "': " + why);
        return false;
    }
    // Cleared for each visit, so winnings and the played mark of the last one do not carry over.
    _playedMinigame = false;
    MoneyEarned = 0;
    gamePrettyName = prettyName;
    gameName = sceneName;
    OnEndCallback = std::move(onEndCallback);
    ++Visits;
    HoldMallPrompts(true);
    self->StartGame(sceneName);
    WindowAds::Suspend(true);
    // Removed before it is added, so the handler is on the event once even if an earlier visit
    // left it there.
    StartPanel::StartButtonClicked_.Remove(kStartKey);
    StartPanel::StartButtonClicked_.Add([] { OnStartButtonClicked(); }, kStartKey);
    LogEvent("MiniGame_Open_" + gameName);
    return true;
}

void MinigamesManager::Stop() {
    // A call that finds the visit idle or already leaving ends here, so it logs no second close
    // and starts no second exit.
    if (_state != VisitState::Entering && _state != VisitState::InGame) return;
    StartPanel::StartButtonClicked_.Remove(kStartKey);
    LogEvent("MiniGame_Close_" + gameName);
    MinigamesManager* self = _instance.get();
    // The exit is a coroutine of the manager and cannot run without one. The visit is dropped
    // instead, and its end callback is not called.
    if (!self) {
        Log::Error("[MINIGAMES] The mini-game manager is gone: the visit ends without its exit");
        ResetVisit();
        return;
    }
    _state = VisitState::Leaving;
    self->_ender = self->StartRoutine(self->EndCR());
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    WindowAds::Resume(0.f, true);
    // Forced only when the remote switch is on and start was pressed during this visit: opening a
    // machine and quitting at once gives false. The mark must be read here, before it is cleared
    // below.
    const bool forced = remote->GetBool("ForceMiniGameExitInt", false) && _playedMinigame;
    ad_requests::ShowInterstitial(forced, "MinigameEnd", nullptr, false);
    _playedMinigame = false;
}

// Drops the visit at once, with no fade and no floor load, and discards the end callback uncalled.
// The prompts are released only if a visit was holding them. Names and winnings stay until the
// next Play overwrites them.
void MinigamesManager::ResetVisit() {
    if (_state != VisitState::Idle) HoldMallPrompts(false);
    _state = VisitState::Idle;
    HoldMallLabels(World::Current(), false);
    StartPanel::StartButtonClicked_.Remove(kStartKey);
    OnEndCallback = nullptr;
}

void MinigamesManager::StartGame(const std::string& sceneName) {
    currentSceneName = sceneName;
    // Set before the coroutine starts, so another Play is refused from this moment on.
    _state = VisitState::Entering;
    HoldMallLabels(&world(), true);
    _starter = StartRoutine(StarterCR());
}

void MinigamesManager::EndGame() { _ender = StartRoutine(EndCR()); }

void MinigamesManager::OnQuitGameClicked() {
    if (_state != VisitState::InGame) return;
    const int threshold = pelk::PelkCore::RemoteConfigManager()->GetInt("MinigameMultiplierUIMoneyThreshold", 0);
    // Strictly above the threshold: with 50 configured, winnings of 50 end the visit directly and
    // 51 open the offer. With the default of 0, a single coin is enough.
    if (MoneyEarned > threshold) QuitMiniGamesRewardedPanel::show();
    else Stop();
}

// ---- component ----

void MinigamesManager::Awake() {
    // Published in Awake, so the static calls find the manager from here on; a later manager takes
    // the place of an earlier one.
    _instance = Ref<MinigamesManager>(this);
    if (topPanel) topPanel->SetActive(false);
    ShowFade(false);
    RegisterSummary();
}

void MinigamesManager::Start() {
    if (DebugStartGame.empty()) return;
    // Taken out of the static, which outlives the scene, so the next start of the game scene does
    // not open the same game again.
    std::string name = std::move(DebugStartGame);
    DebugStartGame.clear();
    if (!FloorDebugKeys::enabled) {
        Log::Warning("[MINIGAMES] --minigame needs --debug-keys: '" + name + "' not opened");
        return;
    }
    StartRoutine(DebugStartCR(name));
}

void MinigamesManager::OnDestroy() {
    // A manager that another has replaced must not reset the visit the new one runs.
    if (_instance.get() != this) return;
    // A visit cannot finish without its manager: the next game scene starts with none.
    if (_state != VisitState::Idle) ResetVisit();
}

// The static totals are read directly, while values that need the manager go through a handle and
// read as empty once it is gone.
void MinigamesManager::RegisterSummary() {
    World& w = world();
    Ref<MinigamesManager> self(this);
    w.SetSummaryValue("minigames.visits", [] { return Format::ToText(Visits); });
    w.SetSummaryValue("minigames.active", [self] {
        MinigamesManager* m = self.get();
        if (!m || m->currentSceneName.empty()) return std::string();
        // The scene name is kept after a visit ends, so only a scene that is still present counts
        // as active.
        return m->world().scenes().GetSceneByName(m->currentSceneName) ? m->currentSceneName : std::string();
    });
    w.SetSummaryValue("minigames.moneyEarned", [] { return Format::ToText(MoneyEarned); });
    w.SetSummaryValue("minigames.paid", [] { return Format::ToText(TotalPaid); });
    // The quit panel's offer as its text reads it: what a claim would pay now. Empty without the panel.
    w.SetSummaryValue("minigames.quitOffer", [] {
        QuitMiniGamesRewardedPanel* quit = QuitMiniGamesRewardedPanel::Open();
        return quit && quit->rewardedEarnedMoneyText ? quit->rewardedEarnedMoneyText->text : std::string();
    });
    // The panels open now, bottom to top: what a press at a panel's button reaches.
    w.SetSummaryValue("minigames.panels", [self] {
        MinigamesManager* m = self.get();
        return m ? OpenPanels(m->world()) : std::string();
    });
}

// ---- sequences ----

void MinigamesManager::ShowFade(bool on) {
    if (fadeImage) fadeImage->gameObject().SetActive(on);
}

Tween MinigamesManager::FadeTo(float alpha) {
    // The previous fade must stop first, or two tweens would write the same alpha. The new one
    // starts from the alpha the image has now, so an interrupted fade continues without a jump.
    _fade.Kill();
    Image* image = fadeImage.get();
    if (!image) return {};
    Ref<Image> target(image);
    _fade = Tweens::To(image, [target] { return target ? target->color.a : 0.f; },
                       [target](float a) { if (target) target->color.a = a; }, alpha, FadeDuration)
                .SetLink(this);
    return _fade;
}

void MinigamesManager::SetHiddenObjectsActive(bool on) {
    // Entries whose object is gone are skipped.
    for (auto& o : objectsToHide)
        if (o) o->SetActive(on);
}

void MinigamesManager::ShowMallOverlays(bool on) {
    if (MinigamesManager* m = _instance.get()) m->SetHiddenObjectsActive(on);
}

Routine MinigamesManager::StarterCR() {
    if (fadeImage) fadeImage->color = Color(1, 1, 1, 0);
    ShowFade(true);
    // The floor is unloaded only once the image is opaque, so the player never sees the mall
    // disappear.
    co_await WaitForTween(FadeTo(1.f));

    const Flag unloaded;
    if (GameManager* gm = GameManager::Instance()) gm->UnloadActiveFloor(unloaded.Setter());
    else unloaded.Setter()();
    co_await WaitUntil(unloaded.IsSet());
    SetHiddenObjectsActive(false);

    // Additive, because the game scene holding this manager and its coroutines has to stay loaded.
    std::shared_ptr<AsyncOperation> op = world().scenes().LoadSceneAsync(currentSceneName, LoadSceneMode::Additive);
    // Active before its first Start, so what the game's manager creates there belongs to its scene.
    op->completed.Add(ActivateWhenLoaded(Ref<MinigamesManager>(this)));
    while (!op->isDone()) co_await NextFrame();
    // The floor is already unloaded here, so a failed load still needs the full exit to bring it
    // back. The image stays opaque meanwhile.
    if (op->failed() || !op->scene()) {
        Log::Error("[MINIGAMES] The scene '" + currentSceneName + "' could not be loaded: back to the mall");
        _state = VisitState::InGame;
        Stop();
        // The exit waits until this coroutine has ended, so it must return now.
        co_return;
    }
    _state = VisitState::InGame;
    world().scenes().SetActiveScene(op->scene());
    if (topPanel) topPanel->SetActive(true);
    co_await WaitForTween(FadeTo(0.f));
    ShowFade(false);
}

Routine MinigamesManager::EndCR() {
    // A quit while the entry still fades in lets the entry finish first.
    while (_starter.running()) co_await NextFrame();
    // Made transparent only when hidden. An image still showing, as after a failed load, keeps its
    // alpha, so the view behind it does not flash up.
    if (fadeImage && !fadeImage->gameObject().activeSelf()) fadeImage->color = Color(1, 1, 1, 0);
    ShowFade(true);
    co_await WaitForTween(FadeTo(1.f));

    // After a failed load there is no scene to unload, and the exit goes straight to the floor.
    if (world().scenes().GetSceneByName(currentSceneName)) {
        std::shared_ptr<AsyncOperation> op = world().scenes().UnloadSceneAsync(currentSceneName);
        while (op && !op->isDone()) co_await NextFrame();
    }
    const Flag loaded;
    if (GameManager* gm = GameManager::Instance()) gm->LoadLastActiveFloor(loaded.Setter());
    else loaded.Setter()();
    co_await WaitUntil(loaded.IsSet());

    // Overlays return and the top panel goes while the image still covers the view.
    SetHiddenObjectsActive(true);
    if (topPanel) topPanel->SetActive(false);
    co_await WaitForTween(FadeTo(0.f));
    ShowFade(false);
    // Idle only after the fade has cleared, so Play is refused until the mall is fully visible.
    _state = VisitState::Idle;
    HoldMallPrompts(false);
    HoldMallLabels(&world(), false);
    // Moved out and cleared before the call, with the state already idle, so a callback that opens
    // another visit can store its own callback without losing it.
    std::function<void()> done = std::move(OnEndCallback);
    OnEndCallback = nullptr;
    if (done) done();
}

// The name is taken by value: the coroutine outlives the local string in Start, and a reference
// would dangle after the first wait.
Routine MinigamesManager::DebugStartCR(std::string sceneName) {
    co_await WaitUntil(FirstFloorUp);
    Log::Info("[MINIGAMES] Debug opening of '" + sceneName + "'");
    MinigamesInteractor::OpenByName(sceneName);
}
