#pragma once
// The basketball arcade: three timed levels of flicking balls at a hoop. A swipe upward throws the
// ball placed in front of the player; baskets score 2, or 3 in the last ten seconds of a level. The
// run's total must reach 30 by the end of level 1 and 90 by the end of level 2; level 3 only ends the
// run. Once per visit the end offers the same level again with 30 s for a rewarded ad. The run pays
// five coins per point when it is over.
#include <string>
#include <vector>

#include "minigames/framework/TextFx.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"

class BasketBall;
class BasketballTimer;

class BasketballGameManager : public engine::Component {
public:
    static constexpr const char* HighScoreKey = "BasketballHighScore";
    static constexpr const char* RetryPlacement = "basketball_arcade_retry";
    static inline engine::Ref<BasketballGameManager> instance;

    // ---- input ----
    bool _isDragging = false;
    float _dragTimer = 0;
    engine::Vec2 _dragStartPoint{};
    engine::Vec2 _dragEndPoint{};
    float dragMinPixel = 300;
    float dragThreshold = 0.3f;
    // ---- throw ----
    float xMultiplier = 0;
    float yMultiplier = 0;
    float zMultiplier = 0;
    float yOffset = 4;
    float zOffset = 1.5f;
    // ---- balls ----
    std::vector<engine::Ref<BasketBall>> _balls;
    engine::Ref<BasketBall> currentBall;
    engine::Ref<engine::Transform> ballStartTransform;
    bool _isBallReady = true;
    // ---- level and score ----
    int level = 1;
    int _score = 0;
    int RewardedAddTime = 30;
    bool _isPlaying = false;
    bool isRewardedUIShown = false;
    bool _isFirstInputGiven = false;
    bool _startClick = false;
    // ---- scene objects ----
    engine::Ref<BasketballTimer> timer;
    engine::Ref<engine::Transform> hoop;
    engine::RoutineHandle _hoopMoveRoutine;
    engine::Ref<engine::Text> scoreTMP;
    engine::Ref<engine::Text> levelTMP;
    engine::Ref<TextFx> textFx;
    engine::Ref<TextFx> levelInfoTextFx;
    engine::Ref<engine::GameObject> swipeToStart;
    engine::Ref<engine::ParticleSystem> confettiFx;

    static int HighScore();

    void StartGame();
    void ResetGame();
    void EndGame();
    void TimerFinished();
    void AddScore(int ignored);
    void ShootBall();
    BasketBall* CheckIfBallReady() const;
    engine::Routine SetupLevel(bool isRewarded);
    engine::Routine HoopMoveRoutine(float hoopMoveTime);
    engine::Routine EndLevelRoutine();
    void RewardedButtonClickedHandler(bool watched);
    void NoThanksButtonClickedHandler();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceNextBall();
    // The first swipe of the visit in level 1 hides the hint and starts the clock.
    void FirstSwipe();
    void StartHoopSwing(float sideTime);
    void StopHoopSwing();
    void CenterHoop();
    void ShowScore();
    void ShowStartPanel();
};
