/*
 * Runs the board from a per-frame Update and a wave routine that is started once and idles between
 * waves while _isGameOn is false. Update turns taps into hits or mistakes, raises the difficulty
 * on two timers and checks for the end. FinishGame pays, stores the best score and either offers a
 * continue or goes back to the start panel. The handlers for those screens reset the run state,
 * which the wave routine then picks up. Moles report hits by raising whackedMoles.
 */
#include "minigames/whackamole/WhackAMoleController.h"

#include <algorithm>

#include "minigames/framework/EndOffer.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartAction.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/whackamole/Cap.h"
#include "minigames/whackamole/LightController.h"
#include "minigames/whackamole/Mole.h"
#include "minigames/whackamole/MusicPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

namespace {
// Static initialisation runs this; besides the fields, it registers the class by name as a
// minigame manager.
const bool whackAMoleControllerRegistered = [] {
    RegisterComponent<WhackAMoleController, Component>("WhackAMoleController", [](auto& t) {
        t.field("moles", &WhackAMoleController::moles);
        t.field("moleTimer", &WhackAMoleController::moleTimer);
        t.field("whackerPrefab", &WhackAMoleController::whackerPrefab);
        t.field("trashParent", &WhackAMoleController::trashParent);
        t.field("whackedMolesText", &WhackAMoleController::whackedMolesText);
        t.field("timerText", &WhackAMoleController::timerText);
        t.field("highScoreText", &WhackAMoleController::highScoreText);
        t.field("MistakeText", &WhackAMoleController::MistakeText);
        t.field("endScreen", &WhackAMoleController::endScreen);
        t.field("difficultyRaiseTime", &WhackAMoleController::difficultyRaiseTime);
        t.field("whackSwingTime", &WhackAMoleController::whackSwingTime);
        t.field("whackEase", &WhackAMoleController::whackEase);
        t.field("whackAngle", &WhackAMoleController::whackAngle);
        t.field("LightController", &WhackAMoleController::LightController);
        t.field("musicPlayer", &WhackAMoleController::musicPlayer);
        t.field("FakeoutChance", &WhackAMoleController::FakeoutChance);
    });
    MinigameScenes::RegisterManagerType("WhackAMoleController");
    return true;
}();

}  // namespace

int WhackAMoleController::HighScore() { return PlayerPrefs::GetInt(SCORE_KEY, 0); }
void WhackAMoleController::SetHighScore(int value) { PlayerPrefs::SetInt(SCORE_KEY, value); }

std::string WhackAMoleController::MistakeMarks(int mistakes) {
    if (mistakes < 1 || mistakes > 3) return {};
    return std::string(static_cast<size_t>(mistakes), 'X');
}

int WhackAMoleController::WaveSize(int randomMoleCount) {
    // Below 3 the range 1..bound-1 holds at most the 1 itself (or nothing at all).
    if (randomMoleCount <= 2) return 1;
    // The upper bound is exclusive: a bound of 4, the highest Update reaches, gives 1 to 3 moles.
    return Random::Range(1, randomMoleCount);
}

void WhackAMoleController::Start() {
    // Started once for the component's life; a restart only resets the values it reads.
    StartRoutine(WaveRoutine());
    RefreshMistakeText();
    ShowStartPanel();
}

void WhackAMoleController::ShowStartPanel() {
    StartPanel::show(HighScore(), MinigamesManager::gamePrettyName);
    SetStartAction(this, &WhackAMoleController::StartGame);
}

void WhackAMoleController::StartGame() {
    StartPanel::StartButtonClicked = nullptr;
    _isGameOn = true;
    RestartScene();
}

// Also runs when the continue offer reports no success, so a new run then begins at once, without
// the start panel.
void WhackAMoleController::RestartScene() {
    _isRewardedShown = false;
    mistakeCount = 0;
    _startOnce = false;
    _isGameOn = true;
    if (endScreen) endScreen->SetActive(false);
    _randomMoleCount = 0;
    speedMultiplier = 1;
    whackedMoles = 0;
    _speedTime = 0;
    _difficultyTime = 0;
    RefreshMistakeText();
}

void WhackAMoleController::ContinueGame() {
    // Two mistakes leave room for one more. _isRewardedShown stays as it is, so the next end skips
    // the offer, and score, speed and wave bound carry on from where they were.
    mistakeCount = 2;
    _isGameOn = true;
    _startOnce = false;
    if (endScreen) endScreen->SetActive(false);
    RefreshMistakeText();
}

void WhackAMoleController::RefreshMistakeText() {
    if (MistakeText) MistakeText->text = MistakeMarks(mistakeCount);
}

void WhackAMoleController::Update() {
    if (_isGameOn) {
        if (Input::GetMouseButtonDown(0)) TapAt(Input::mousePosition());
        const float dt = Time::deltaTime();
        _speedTime += dt;
        _difficultyTime += dt;
        if (timerText) timerText->text = Format::Compose("Mistake Count : {0}", mistakeCount);
        if (whackedMolesText) whackedMolesText->text = Format::Compose("分 : {0}", whackedMoles);
        // A lower multiplier shortens the rise and the time a mole can be hit. It falls by 0.1 per
        // interval from 1 to about 0.3, seven steps or roughly 35 s at the default interval of 5.
        if (_speedTime > difficultyRaiseTime && speedMultiplier > 0.3f) {
            speedMultiplier -= 0.1f;
            _speedTime = 0;
        }
        // The bound climbs from 0 to 4, one per interval, so by default it tops out after about 20
        // s.
        if (_difficultyTime > difficultyRaiseTime && _randomMoleCount <= 3) {
            ++_randomMoleCount;
            _difficultyTime = 0;
        }
    }
    // Follows the tap within the same frame, and at most one tap is read per frame, so the third
    // mistake ends the run before a fourth can count.
    FinishGame();
}

void WhackAMoleController::TapAt(Vec3 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit, 100.f) || !hit.collider) return;
    GameObject& go = hit.collider->gameObject();
    if (Mole* mole = go.GetComponent<Mole>()) {
        // A tap on a mole that is not up costs nothing: the return below keeps it from being
        // treated as a lid.
        if (mole->isActivated) mole->SetMoleWhacked();
        return;
    }
    if (Cap* cap = hit.collider->GetComponent<Cap>())
        if (Mole* mole = cap->mole.get()) Mistake(*mole);
}

void WhackAMoleController::Mistake(Mole& mole) {
    mole.StartMistakeHit();
    ++mistakeCount;
    RefreshMistakeText();
    // The global qualifier is needed because the member has the same name as its type and hides it
    // here.
    if (::LightController* lights = LightController.get()) lights->MistakeColorSwitch();
}

void WhackAMoleController::SwingHammer(Vec3 molePosition) {
    GameObject* prefab = whackerPrefab.get();
    if (!prefab) return;
    Transform* parent = trashParent ? &trashParent->transform() : nullptr;
    GameObject* hammer = Instantiate(*prefab, molePosition + Vec3{0.15f, 0.2f, -0.15f}, Quat::identity(), parent);
    if (!hammer) return;
    DORotate(hammer->transform(), Vec3{0, -whackAngle, 0}, whackSwingTime).SetEase(whackEase);
    Destroy(hammer, 0.4f);
}

Mole* WhackAMoleController::PickFreeMole() {
    _unActiveMoles.clear();
    for (auto& m : moles)
        if (Mole* mole = m.get(); mole && !mole->isActivated && !mole->isInRecovery) _unActiveMoles.push_back(mole);
    if (_unActiveMoles.empty()) return nullptr;
    return _unActiveMoles[static_cast<size_t>(Random::Range(0, static_cast<int>(_unActiveMoles.size())))];
}

Routine WhackAMoleController::WaveRoutine() {
    while (true) {
        while (!_isGameOn) co_await EndOfFrame();
        const int count = WaveSize(_randomMoleCount);
        // On average half the waves rise with no gap; the others get one random gap of up to half
        // moleTimer, shared by all their moles.
        const float stagger = Random::Range(0, 2) == 1 ? 0.f : Random::Range(0.f, moleTimer * 0.5f);
        for (int i = 0; i < count; ++i) {
            // Fake-outs are allowed once the bound reaches 2, about 10 s into a run by default.
            if (Mole* mole = PickFreeMole()) mole->SetMoleActive(_randomMoleCount > 1);
            // The gap also follows the last mole: with moleTimer at 1, three moles at 0.4 s put
            // the next wave about 1.2 + 1 = 2.2 s after this one began.
            co_await WaitForSeconds(stagger);
        }
        co_await WaitForSeconds(moleTimer);
        co_await EndOfFrame();
    }
}

void WhackAMoleController::FinishGame() {
    // _startOnce limits the payout to once per end, since Update calls this every frame while the
    // count stays at 3.
    if (mistakeCount != 3 || _startOnce) return;
    // Ten moles pay 10 x 5 = 50; casting before the multiplication keeps the product in 64 bits.
    MinigamesManager::MoneyEarned =
        MinigameMoney::Add(MinigamesManager::MoneyEarned, static_cast<int64_t>(whackedMoles) * PayPerMole);
    _isGameOn = false;
    _startOnce = true;
    if (timerText) timerText->text = Format::Compose("Time Limit : {0}", 0);
    const int best = std::max(HighScore(), whackedMoles);
    SetHighScore(best);
    if (highScoreText) highScoreText->text = Format::Compose("High Score : {0}", best);
    if (_isRewardedShown) {
        NoThanksButtonClickedHandler();
        return;
    }
    _isRewardedShown = true;
    OpenEndOffer(this, "No Life Left !", "1 次复活?", RetryPlacement);
}

void WhackAMoleController::RewardedButtonClickedHandler(bool success) {
    RewardedEndPanel::RewardedButtonClicked = nullptr;
    if (success) ContinueGame();
    else RestartScene();
}

void WhackAMoleController::NoThanksButtonClickedHandler() {
    RewardedEndPanel::NoThanksButtonClicked = nullptr;
    ShowStartPanel();
}
