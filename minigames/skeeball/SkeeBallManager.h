#pragma once
// The skee-ball lane: a run of 9 balls rolled up a ramp into scoring holes. One hole at a time gives
// an extra ball and another a multiplier step; the high score counts points times multiplier. When
// the balls run out the game offers 3 more for a rewarded ad, once per run. A run pays a fifth of
// its hole points, at most 500, when the start panel comes back after the end show.
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Shape.h"
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Text.h"

class SkeeBall;
class SkeeBallPointTrigger;

class SkeeBallManager : public engine::Component {
public:
    static constexpr const char* HighScoreKey = "HS_Skeeball";
    static constexpr const char* RetryPlacement = "skee_ball_retry";
    static constexpr int BallsPerRun = 9;
    static constexpr int BallsPerContinue = 3;

    // ---- lane ----
    engine::Ref<engine::GameObject> ramp;
    engine::Ref<engine::GameObject> back;
    engine::Ref<engine::GameObject> ballPrefab;
    engine::Ref<SkeeBall> currentBall;
    std::vector<engine::Ref<SkeeBallPointTrigger>> multiplierTriggers;
    // ---- run ----
    int ballLeft = BallsPerRun;
    int score = 0;
    int multiplier = 1;
    int highscore = 0;
    bool isGameRunning = false;
    bool retryAnswered = false;
    bool continueOfferAccepted = false;
    // ---- display ----
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> HighScoreText;
    engine::Ref<engine::Text> MultiplierText;
    engine::Ref<engine::GameObject> swipeToStart;
    engine::Ref<engine::GameObject> confetti;  // template of a small burst
    engine::Ref<engine::ParticleSystem> confettiEnd;
    engine::Ref<engine::AudioSource> scoreSound;
    // ---- lamps: each lamp's shape shows ledOn or ledOff ----
    std::vector<engine::Ref<engine::Shape>> leds;
    std::vector<engine::Ref<engine::Shape>> LeftLeds;
    std::vector<engine::Ref<engine::Shape>> RightLeds;
    engine::Color ledOn = engine::Color(1.f, 0.85f, 0.2f, 1.f);
    engine::Color ledOff = engine::Color(0.2f, 0.2f, 0.25f, 1.f);
    engine::RoutineHandle endAnimation;
    engine::RoutineHandle ledAnimation;
    int ballShot = 0;  // declared, not used

    // The hole points of the last run paid this session, for the run summary.
    static inline int LastRunPoints = 0;

    static int HighScore();

    void StartGame();
    void ShowStartPanel();
    void BallShot();
    void BallFinished(SkeeBallPointTrigger* pointTrigger);
    void SetBallLeft(int value);
    void SetBonuses();
    void CloseAllBonuses();
    void StopAllLeds();
    void CreateBall();
    engine::Routine BallCreator();
    engine::Routine EndRoutine();
    engine::Routine EndGame();
    engine::Routine EndAnimations();
    engine::Routine LedAnimations(int index);
    engine::Routine StartBestShotAnimation();
    void OnRetryButtonClicked(bool watched);
    void OnNoThanksButtonClicked();
    void OnQuitButtonClicked();
    // Balls of this lane still in the scene.
    int LiveBalls() const;

    void Start() override;

private:
    void SetLamp(engine::Shape* lamp, bool on) const;
    void SetSideLamps(size_t i, bool left, bool right) const;
    void ShowTexts();
    void StopShows();
    void OpenOffer();
    void AnswerOffer(bool accepted);

    std::vector<engine::Ref<SkeeBall>> balls_;
};
