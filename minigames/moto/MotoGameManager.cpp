/*
 * Runs the moto game from start panel to crash and back. StartGame resets bike and rider, then
 * StartAfter waits for a press before starting two routines: a one-second clock and a car
 * generator that takes its traffic phase from that clock. AddScore builds the score; EndGame pays
 * it out, and FinishRun stops the clock and holds the generator back through _test. The first
 * crash opens an offer, whose handlers either resume with score and clock kept or zero both.
 */
#include "minigames/moto/MotoGameManager.h"

#include <cmath>

#include "core/boot/SceneTransition.h"
#include "minigames/framework/EndOffer.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartAction.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/moto/Car.h"
#include "minigames/moto/MotoTraffic.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/vendors/Haptics.h"

using namespace engine;

namespace {
const bool motoGameManagerRegistered = [] {
    RegisterComponent<MotoGameManager, Component>("MotoGameManager", [](auto& t) {
        t.field("carPrefabs", &MotoGameManager::carPrefabs);
        t.field("carGenerateZ", &MotoGameManager::carGenerateZ);
        t.field("carDestroyZ", &MotoGameManager::carDestroyZ);
        t.field("laneLength", &MotoGameManager::laneLength);
        t.field("carSpeedBase", &MotoGameManager::carSpeedBase);
        t.field("phase1GenerationInterval", &MotoGameManager::phase1GenerationInterval);
        t.field("laneChangePercentage", &MotoGameManager::laneChangePercentage);
        t.field("laneChangeRoadPercentage", &MotoGameManager::laneChangeRoadPercentage);
        t.field("closeOverTakeThreshold", &MotoGameManager::closeOverTakeThreshold);
        t.field("minSpeedBoost", &MotoGameManager::minSpeedBoost);
        t.field("maxSpeedBoost", &MotoGameManager::maxSpeedBoost);
        t.field("inGameScoreText", &MotoGameManager::inGameScoreText);
        t.field("speedText", &MotoGameManager::speedText);
        t.field("highScoreText", &MotoGameManager::highScoreText);
        t.field("comboTextFx", &MotoGameManager::comboTextFx);
        t.field("moto", &MotoGameManager::moto);
        t.field("motoModel", &MotoGameManager::motoModel);
        t.field("player", &MotoGameManager::player);
        t.field("swipeToStart", &MotoGameManager::swipeToStart);
    });
    MinigameScenes::RegisterManagerType("MotoGameManager");
    return true;
}();

}  // namespace

int MotoGameManager::HighScore() { return PlayerPrefs::GetInt(HighScoreKey, 0); }
void MotoGameManager::SetHighScore(int value) { PlayerPrefs::SetInt(HighScoreKey, value); }

void MotoGameManager::Awake() { instance = Ref<MotoGameManager>(this); }

void MotoGameManager::OnDestroy() {
    // A newer manager may already have taken the slot in its Awake, and must not be cleared out of
    // it.
    if (instance.get() == this) instance = {};
}

void MotoGameManager::Start() {
    if (moto) _motoStartPosition = moto->transform().position();
    // Where the bike rides across the road; empty once the scene is gone.
    world().SetSummaryValue("moto.bikeX", [] {
        MotoGameManager* game = instance.get();
        return game && game->moto ? Format::ToText(game->moto->transform().position().x) : std::string();
    });
    StartPanel::show(HighScore(), MinigamesManager::gamePrettyName);
    SetStartAction(this, &MotoGameManager::StartGame);
}

void MotoGameManager::StartGame() {
    StartPanel::StartButtonClicked = nullptr;
    if (highScoreText) highScoreText->text = Format::Compose("最高分: {0}", HighScore());
    isPlaying = true;
    totalDistance = std::fabs(carGenerateZ - carDestroyZ);
    // Seconds a car at base speed needs for the road: with the defaults 130 / 20 = 6.5. At 0,
    // SpeedSpread returns 0 instead of dividing by it.
    baseTimeToFinish = carSpeedBase > 0 ? totalDistance / carSpeedBase : 0;
    if (swipeToStart) swipeToStart->SetActive(true);
    ResetPlayer();
    StartRoutine(StartAfter());
}

void MotoGameManager::ResetPlayer() {
    GameObject* rider = player.get();
    if (Animator* a = rider ? rider->GetComponentInChildren<Animator>(true) : nullptr) a->SetTrigger("Ride");
    ResetBike();
    if (rider && motoModel) {
        Tweens::Kill(&rider->transform());  // the fall off the bike, when it is still playing
        rider->transform().SetParent(motoModel.get(), false);
        rider->transform().setLocalPosition({-0.4f, -0.135f, 0});
        rider->transform().setLocalRotation(Quat::Euler(0, 90, 0));
    }
}

void MotoGameManager::ResetBike() {
    GameObject* bike = moto.get();
    if (!bike) return;
    if (Rigidbody* body = bike->GetComponent<Rigidbody>()) {
        body->setVelocity(Vec3{});
        body->setAngularVelocity(Vec3{});
        body->setIsKinematic(true);
        body->setUseGravity(false);
    }
    bike->transform().SetPositionAndRotation(_motoStartPosition, Quat::identity());
}

Routine MotoGameManager::StartAfter() {
    while (!Input::GetMouseButtonDown(0)) co_await NextFrame();
    // FinishRun stops the clock but leaves the generator idling, so after a crash only the clock
    // is started anew. Without the check on the generator a second one would run beside it and
    // double the cars.
    if (!_gameTimerRoutine.running()) _gameTimerRoutine = StartRoutine(GameTimeCounterRoutine());
    if (!_carGenerationRoutine.running()) _carGenerationRoutine = StartRoutine(CarGenerationRoutine());
    if (swipeToStart) swipeToStart->SetActive(false);
    _test = true;
}

Routine MotoGameManager::WaitInput(KeyCode key) {
    while (!Input::GetKeyDown(key)) co_await NextFrame();
}

Routine MotoGameManager::GameTimeCounterRoutine() {
    while (true) {
        // Counted before the wait, so a fresh clock goes to 1 without delay, and a revival after a
        // crash at 52 goes on from 53.
        ++_gameTimeCounter;
        co_await WaitForSeconds(1.f);
    }
}

Routine MotoGameManager::CarGenerationRoutine() {
    while (true) {
        if (isPlaying && _test) {
            GenerateCar();
            // Read after GenerateCar, which may just have written a new phase's wait: the first
            // car of phase 2 is already followed by 0.8 s.
            co_await WaitForSeconds(phase1GenerationInterval);
        } else {
            co_await EndOfFrame();
        }
    }
}

void MotoGameManager::GenerateCar() {
    const MotoTraffic::Phase phase = MotoTraffic::PhaseFor(_gameTimeCounter, phase1GenerationInterval, laneChangePercentage);
    if (phase.number == 0) return;
    // Phase 1 changes lanes halfway along in every run; only its wait and share are what a later phase
    // of an earlier run left.
    float changePoint = phase.pointMin;
    if (phase.writes) {
        phase1GenerationInterval = phase.wait;
        laneChangePercentage = phase.share;
        laneChangeRoadPercentage = changePoint = Random::Range(phase.pointMin, phase.pointMax);
    }
    // The whole-number Range leaves out its upper bound, so this gives -1, 0 or 1; with lanes 2
    // apart the car starts at x -2, 0 or 2.
    const int startLane = Random::Range(-1, 2);
    const float u = Random::Range(0.f, 1.f);
    const int endLane = MotoTraffic::RedrawsEndLane(phase.number, u, phase.share) ? Random::Range(-1, 2) : startLane;
    if (carPrefabs.empty()) return;
    GameObject* prefab = carPrefabs[static_cast<size_t>(Random::Range(0, static_cast<int>(carPrefabs.size())))].get();
    if (!prefab) return;
    GameObject* go = Instantiate(*prefab, Vec3{laneLength * static_cast<float>(startLane), 0, carGenerateZ},
                                 prefab->transform().rotation(), transform().parent());
    Car* car = go ? go->GetComponent<Car>() : nullptr;
    if (!car) return;
    // The spread turns negative in the later phases: the draw takes its bounds either way round.
    const float d = MotoTraffic::SpeedSpread(phase.wait, carSpeedBase, baseTimeToFinish);
    // With a wait of 1 and the default road and speed, d is 20 / 6.5 * 0.5 - 1, about 0.54, so
    // speeds run from 19.46 to 20.54.
    const float speed = carSpeedBase + Random::Range(-d, d);
    car->Init(startLane, endLane, speed, carGenerateZ, carDestroyZ, changePoint, 2.5f);
    // Cars that reach the road's end destroy themselves and leave an empty reference here until
    // DestroyCars clears the list, hence the null checks in both loops over it.
    _cars.emplace_back(car);
}

void MotoGameManager::AddScore(int scoreToAdd, bool isClose) {
    if (!isPlaying) return;
    if (isClose) {
        // Raised before it multiplies: after an ordinary overtake has set it to 1, a close one
        // worth 10 adds 20 and the next 30, then an ordinary one adds 10 again.
        ++_comboCounter;
        if (comboTextFx) {
            comboTextFx->OverrideText(Format::Compose("连击 x{0}", _comboCounter));
            comboTextFx->PlayEffect();
        }
    } else {
        _comboCounter = 1;
    }
    score = MinigameMoney::Add(score, static_cast<int64_t>(scoreToAdd) * _comboCounter);
    minSpeedBoost += 0.01f;
    ShowScore();
    Log::Info(Format::Compose("CurrentScore: {0}", score));
    Haptics::Instance().Medium();
}

void MotoGameManager::ShowScore() {
    if (inGameScoreText) inGameScoreText->text = Format::ToText(score);
}

Routine MotoGameManager::EndGame(float /*maxSpeed*/, Ref<GameObject> col) {
    MinigamesManager::MoneyEarned = MinigameMoney::Add(MinigamesManager::MoneyEarned, static_cast<int64_t>(score) * 2);
    co_await WaitForSeconds(1.5f);
    FinishRun(col);
}

void MotoGameManager::FinishRun(Ref<GameObject> col) {
    StopRoutine(_gameTimerRoutine);
    _gameTimerRoutine.reset();
    _test = false;
    _collidedCar = col;
    // Stored before the score is zeroed and before the start panel reads HighScore.
    if (score >= HighScore()) SetHighScore(score);
    // Neither handler resets this flag, so from the second crash on the run goes straight to the
    // start panel. Cars, score and clock are cleared here because no handler will do it.
    if (_isRewardedUIShown) {
        DestroyCars();
        score = 0;
        ShowScore();
        _gameTimeCounter = 0;
        BackToStartPanel();
        return;
    }
    _isRewardedUIShown = true;
    OpenEndOffer(this, "你撞了 !", "复活?", RetryPlacement);
}

// A watched ad leaves score and _gameTimeCounter alone, so the revived run keeps its points and
// its traffic phase. The old cars go first, or the bike would be put back among them.
void MotoGameManager::RewardedButtonClickedHandler(bool watched) {
    if (!watched) {
        NoThanksButtonClickedHandler();
        return;
    }
    ClearEndOfferSlots();
    DestroyCars();
    StartGame();
}

void MotoGameManager::NoThanksButtonClickedHandler() {
    DestroyCars();
    ClearEndOfferSlots();
    // FinishRun only stopped the clock; left as it was, the next run would begin in the phase this
    // one reached.
    _gameTimeCounter = 0;
    score = 0;
    ShowScore();
    BackToStartPanel();
}

void MotoGameManager::BackToStartPanel() {
    StartPanel::show(HighScore(), MinigamesManager::gamePrettyName);
    SetStartAction(this, &MotoGameManager::StartGame);
}

void MotoGameManager::Replay() { SceneTransition::reload(0); }

// The raw pointers are for use at once, not for keeping: a car destroys itself at the road's end.
std::vector<Car*> MotoGameManager::Cars() {
    std::vector<Car*> live;
    for (auto& c : _cars)
        if (c) live.push_back(c.get());
    return live;
}

void MotoGameManager::DestroyCars() {
    for (auto& c : _cars)
        if (Car* car = c.get()) {
            // A car past its lane-change point may have a slide running on this transform.
            Tweens::Kill(&car->transform());
            Destroy(&car->gameObject());
        }
    _cars.clear();
}
