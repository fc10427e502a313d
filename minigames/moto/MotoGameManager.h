#pragma once
// The moto traffic game: an endless ride through a three-lane road. Drag sideways to steer; cars
// come from ahead by the phases of a one-second game clock; every overtake scores and close ones
// build a combo. A crash pays the run's score twice over into the visit's winnings at once and,
// once per visit, offers a revival for a rewarded ad.
#include <string>
#include <vector>

#include "minigames/framework/TextFx.h"
#include "platform/input/KeyCode.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"

class Car;
namespace engine {
class Collider;
}

class MotoGameManager : public engine::Component {
public:
    static constexpr const char* HighScoreKey = "MotoHighScore";
    static constexpr const char* RetryPlacement = "moto_arcade_retry";
    static inline engine::Ref<MotoGameManager> instance;

    // ---- road and traffic ----
    std::vector<engine::Ref<engine::GameObject>> carPrefabs;
    float carGenerateZ = 125;
    float carDestroyZ = -5;
    float laneLength = 2;
    float carSpeedBase = 20;
    float totalDistance = 0;
    float baseTimeToFinish = 0;
    float phase1GenerationInterval = 1;
    float laneChangePercentage = 0.5f;
    float laneChangeRoadPercentage = 0.5f;
    float closeOverTakeThreshold = 0.3f;
    // ---- speed ----
    float speedBoost = 0;
    float minSpeedBoost = 1;
    float maxSpeedBoost = 3.5f;
    // ---- run ----
    bool isPlaying = false;
    int score = 0;
    int _comboCounter = 0;
    int _gameTimeCounter = 0;
    bool _isRewardedUIShown = false;
    std::vector<engine::Ref<Car>> _cars;
    engine::RoutineHandle _carGenerationRoutine;
    engine::RoutineHandle _gameTimerRoutine;
    bool _test = true;  // cars may be made
    engine::Ref<engine::GameObject> _collidedCar;
    // ---- scene objects ----
    engine::Ref<engine::Text> inGameScoreText;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> highScoreText;
    engine::Ref<TextFx> comboTextFx;
    engine::Ref<engine::GameObject> moto;
    engine::Ref<engine::Transform> motoModel;
    engine::Ref<engine::GameObject> player;  // the rider
    engine::Ref<engine::GameObject> swipeToStart;
    // Where the scene put the bike: every run starts it there again.
    engine::Vec3 _motoStartPosition{};

    static int HighScore();
    static void SetHighScore(int value);

    void StartGame();
    void ResetPlayer();
    engine::Routine StartAfter();
    engine::Routine WaitInput(engine::KeyCode key);
    engine::Routine GameTimeCounterRoutine();
    engine::Routine CarGenerationRoutine();
    // One car by the phase of the game clock (nothing above the last phase).
    void GenerateCar();
    void AddScore(int scoreToAdd, bool isClose);
    // The crash: pays at once, then after 1.5 s ends the run with the offer or the start panel.
    engine::Routine EndGame(float maxSpeed, engine::Ref<engine::GameObject> col);
    // The crash's end after its wait: the high score, then the offer or the start panel.
    void FinishRun(engine::Ref<engine::GameObject> col);
    void RewardedButtonClickedHandler(bool watched);
    void NoThanksButtonClickedHandler();
    void Replay();
    void ResetGame() {}
    // Live cars, the destroyed ones dropped.
    std::vector<Car*> Cars();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DestroyCars();
    void ShowScore();
    void BackToStartPanel();
    // The crash made the bike a falling body: it rides on rails again, still, at its start.
    void ResetBike();
};
