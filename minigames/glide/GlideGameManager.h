#pragma once
// The glide game: each tap lifts the bird, pipes with a gap at a random height scroll towards it,
// every gap passed scores and touching anything ends the run. One revival per run for a rewarded ad;
// each run pays 20 coins a point.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class GlideBird;

class GlideGameManager : public engine::Component {
public:
    static constexpr const char* HighScoreKey = "GlideHighScore";
    static constexpr const char* RetryPlacement = "glide_bird_retry";
    static constexpr int CoinsPerPoint = 20;
    static inline engine::Ref<GlideGameManager> instance;

    engine::Ref<engine::GameObject> pipePrafab;
    float generationPeriod = 2;
    engine::Ref<engine::Transform> instantiationPoint;
    bool IsPlaying = false;
    bool isGameStarted = false;
    bool _isRewardedShown = false;
    int _score = 0;
    engine::Ref<GlideBird> glideBird;
    engine::Ref<engine::Image> flashImage;
    engine::Ref<engine::GameObject> tutorialCanvas;
    engine::RoutineHandle pipeGenerationRoutine;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> scoreUIText;
    engine::Ref<engine::Text> highScoreText;
    engine::Ref<engine::Text> highScoreUIText;

    static int HighScore();
    static void SetHighScore(int value);

    void StartGame();
    void GameStarted();
    void Scored();
    engine::Routine Crashed();
    void EndGame();
    void Continue();
    void RestartScene();
    void DestroyPipes();
    engine::Routine GenerationRoutine();
    void RewardedButtonClickedHandler(bool watched);
    void NoThanksButtonClickedHandler();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StopGeneration();
    void FlashTo(float alpha);
    void AfterFlash();
    void ShowHighScore();
};
