#pragma once
// The hoop shooting game: drag to aim along a dotted arc, release to throw at a hoop that jumps to a
// new place after every basket. Clean baskets score 3 (5 from the fourth in a row) and add as many
// seconds; a rim basket scores 1. From 25 points a wind bends each throw. When the clock runs out,
// once per visit, 30 more seconds are offered for a rewarded ad; each run's score is paid as money.
#include <string>
#include <vector>

#include "minigames/framework/TextFx.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/graphics/Shape.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"

class Ball;
class Timer;

class BallerGameManager : public engine::Component {
public:
    static constexpr const char* HighScoreKey = "BallerHighScore";
    static constexpr const char* RetryPlacement = "baller_2d_retry";
    static constexpr const char* FirstTitle = "篮球 2D";
    static inline engine::Ref<BallerGameManager> instance;

    // ---- ball ----
    engine::Ref<engine::GameObject> ballPrefab;
    engine::Ref<engine::Transform> ballInHandTransform;
    engine::Ref<Ball> _ballOnHand;
    bool _ballInstantiated = false;
    float _gravityScale = 1;
    // ---- aim ----
    bool _aiming = false;
    engine::Vec2 _clickStartPosition;
    engine::Vec2 startOffsetVector;
    engine::Vec2 _shootDirection;
    float shootMagnitude = 0.01f;
    // ---- arc preview ----
    engine::Ref<engine::GameObject> trajectoryPrefab;
    engine::Ref<engine::Transform> trajectoryParent;
    engine::Ref<engine::Transform> trajectoryStartPoint;
    float trajectoryTimeSlice = 0.1f;
    int trajectoryDotCount = 15;
    std::vector<engine::Ref<engine::GameObject>> _trajectoryPoints;
    std::vector<engine::Ref<engine::Shape>> _trajectorySpriteRenderers;
    // ---- hoop ----
    engine::Ref<engine::GameObject> hoop;
    float hoopXMin = 0.2f, hoopXMax = 1.4f, hoopYMin = -0.4f, hoopYMax = 4.3f;
    // ---- score ----
    int _score = 0;
    int _cleanCounter = 0;
    std::vector<engine::Ref<engine::GameObject>> cleanSprites;
    std::vector<engine::Ref<engine::ParticleSystem>> fireFxs;
    engine::Ref<TextFx> textFX;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> scoreUIText;
    engine::Ref<engine::Text> highScoreText;
    // ---- figure ----
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::Animator> playerAnimator;
    float playerJumpY = -2.12f, playerStandY = -2.42f;
    // ---- flow ----
    engine::Ref<Timer> timer;
    bool _isPlaying = true;
    bool _isGameStarted = false;
    bool _isRewardedShown = false;
    // ---- wind ----
    std::vector<engine::Ref<engine::GameObject>> leftWind;
    std::vector<engine::Ref<engine::GameObject>> rightWind;
    bool isWindLeft = false;
    int windDirectionDice = 0;
    int windPowerDice = 0;

    static int HighScore();
    static void SetHighScore(int value);

    void StartGame();
    void RestartScene();
    void Continue();
    void EndGame();
    void RewardedButtonClickedHandler(bool watched);
    void NoThanksButtonClickedHandler();
    engine::Routine ScoredRoutine(bool isClean);
    void Scored(bool isClean);
    void Missed();
    void WindRandomizer();
    engine::Vec2 Wind(engine::Vec2 velocity) const;
    engine::Routine StartGameAfter(float delay);
    engine::Routine InstantiateBallAfter(float delay);
    engine::Routine DestroyBallAfter(float delay, engine::Ref<engine::GameObject> ball);
    // Velocity of a throw aimed from `start` to `now` (screen pixels), before the wind.
    engine::Vec2 ShootDirection(engine::Vec2 start, engine::Vec2 now) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InstantiateBall();
    void Throw();
    void JumpFigure();
    void DrawArc();
    void HideArc();
    void EndStreak();
    void MoveHoop();
    void HideWind();
    void ShowScore();
    void BackToStartPanel();
};
