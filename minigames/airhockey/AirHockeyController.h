#pragma once
// The air-hockey table's manager: a timed run against the opponent's mallet. Every time-out pays
// redTeamScore x 15 into the visit's winnings before the offer; one continue of extraTime seconds per
// visit, the scores kept.
#include <string>
#include <vector>

#include "minigames/airhockey/TeamColor.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Text.h"

class HockeyAI;
class HockeyPlayer;

class AirHockeyController : public engine::Component {
public:
    static constexpr const char* AirHockeyHighscore = "AIR_HOCKEY_HIGHSCORE";
    static constexpr const char* Title = "Air Hockey";
    static constexpr const char* RetryPlacement = "air_hockey_retry";
    static constexpr int PayPerGoal = 15;
    static inline engine::Ref<AirHockeyController> instance;

    engine::Ref<engine::Text> redText;
    engine::Ref<engine::Text> blueText;
    engine::Ref<engine::GameObject> puckPrefab;
    engine::Ref<engine::GameObject> redPlayer;
    engine::Ref<engine::GameObject> bluePlayer;
    engine::Ref<HockeyAI> hockeyAi;
    engine::Ref<engine::GameObject> GoalRed;
    engine::Ref<engine::GameObject> GoalBlue;
    // [0] puck, [1] puck after a player's goal, [2] red mallet, [3] blue mallet.
    std::vector<engine::Vec3> spawnLocations;
    float timeLimit = 60;
    float extraTime = 30;
    float velocityClamp = 7;
    float stuckPower = 100;
    engine::Ref<engine::Text> timerText;

    int redTeamScore = 0;
    int blueTeamScore = 0;
    TeamColor lastScoredTeam = TeamColor::Blue;
    engine::Ref<engine::GameObject> currentPuck;
    bool isGameStarted = false;
    float _timer = 0;
    bool _isTimerOn = false;
    bool showOnce = false;
    bool _isRewardedShown = false;

    static int HighScore();
    static void SetHighScore(int value);

    void StartGame();
    void EndGame();
    void RewardedButtonClickedHandler(bool success);
    void NoThanksButtonClickedHandler();
    // A puck entered the goal defended by `color`.
    void Goal(TeamColor color);
    // The puck left play: a new one is placed.
    void GameAreaBreachChecker();
    void CreateBall();
    HockeyAI* GetAI() const { return hockeyAi.get(); }
    HockeyPlayer* GetPlayer() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vec3 SpawnLocation(size_t index) const;
    void DestroyPuck();
    void ShowScores();
    void ShowStartPanel();
};
