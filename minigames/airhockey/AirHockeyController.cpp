/*
 * Runs an air hockey match from start panel to end offer. StartGame resets the scores and clock
 * and serves a puck, Update counts down, and each goal scores and serves again through CreateBall.
 * When time runs out EndGame removes the puck and either offers extra time or returns to the start
 * panel. Red is the human side: its score sets the high score and the pay. Every serve goes
 * through CreateBall, which replaces the old puck, so one puck at most is tracked in currentPuck.
 */
#include "minigames/airhockey/AirHockeyController.h"

#include <algorithm>
#include <cmath>

#include "minigames/airhockey/HockeyAI.h"
#include "minigames/airhockey/HockeyPlayer.h"
#include "minigames/airhockey/Puck.h"
#include "minigames/framework/EndOffer.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartAction.h"
#include "minigames/framework/StartPanel.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
// A lambda run during static initialisation, so that the component and the scene manager type are
// registered together.
const bool airHockeyControllerRegistered = [] {
    RegisterComponent<AirHockeyController, Component>("AirHockeyController", [](auto& t) {
        t.field("redText", &AirHockeyController::redText);
        t.field("blueText", &AirHockeyController::blueText);
        t.field("puckPrefab", &AirHockeyController::puckPrefab);
        t.field("redPlayer", &AirHockeyController::redPlayer);
        t.field("bluePlayer", &AirHockeyController::bluePlayer);
        t.field("hockeyAi", &AirHockeyController::hockeyAi);
        t.field("GoalRed", &AirHockeyController::GoalRed);
        t.field("GoalBlue", &AirHockeyController::GoalBlue);
        t.field("spawnLocations", &AirHockeyController::spawnLocations);
        t.field("timeLimit", &AirHockeyController::timeLimit);
        t.field("extraTime", &AirHockeyController::extraTime);
        t.field("velocityClamp", &AirHockeyController::velocityClamp);
        t.field("stuckPower", &AirHockeyController::stuckPower);
        t.field("timerText", &AirHockeyController::timerText);
    });
    MinigameScenes::RegisterManagerType("AirHockeyController");
    return true;
}();

}  // namespace

int AirHockeyController::HighScore() { return PlayerPrefs::GetInt(AirHockeyHighscore, 0); }
void AirHockeyController::SetHighScore(int value) { PlayerPrefs::SetInt(AirHockeyHighscore, value); }

void AirHockeyController::Awake() {
    instance = Ref<AirHockeyController>(this);
    Application::SetTargetFrameRate(60);
}

void AirHockeyController::OnDestroy() {
    // Clears the shared reference only if it still points here, so a controller destroyed late
    // does not wipe out its successor.
    if (instance.get() == this) instance = {};
}

void AirHockeyController::Start() {
    _timer = timeLimit;
    ShowStartPanel();
}

void AirHockeyController::ShowStartPanel() {
    StartPanel::show(HighScore(), Title);
    SetStartAction(this, &AirHockeyController::StartGame);
}

HockeyPlayer* AirHockeyController::GetPlayer() const {
    GameObject* red = redPlayer.get();
    return red ? red->GetComponent<HockeyPlayer>() : nullptr;
}

void AirHockeyController::StartGame() {
    // Cleared so that the button cannot start the match a second time.
    StartPanel::StartButtonClicked = nullptr;
    // Scores go to 0 before CreateBall, which takes a total of 0 as the first serve and so ignores
    // lastScoredTeam from the previous match.
    redTeamScore = 0;
    blueTeamScore = 0;
    _timer = timeLimit;
    ShowScores();
    CreateBall();
    isGameStarted = true;
    _isTimerOn = true;
    showOnce = false;
}

void AirHockeyController::Update() {
    if (_isTimerOn) {
        _timer -= Time::deltaTime();
        if (_timer <= 0 && !showOnce) {
            EndGame();
            showOnce = true;
        }
    }
    // Rounds up, so 12.3 s shows 13 and 0 appears only once time is up. The lower bound keeps an
    // overshoot of the last frame from showing as negative.
    if (timerText) timerText->text = Format::ToText(static_cast<int>(std::ceil(std::max(_timer, 0.f))));
}

void AirHockeyController::EndGame() {
    MinigamesManager::MoneyEarned =
        MinigameMoney::Add(MinigamesManager::MoneyEarned, static_cast<int64_t>(redTeamScore) * PayPerGoal);
    _isTimerOn = false;
    isGameStarted = false;
    // With the puck gone, no further goal can come from it while the end panel is open.
    DestroyPuck();
    _timer = 0;
    SetHighScore(std::max(HighScore(), redTeamScore));
    // StartGame leaves this flag set, so after the offer has been shown once, later endings go
    // straight to the start panel.
    if (_isRewardedShown) {
        NoThanksButtonClickedHandler();
        return;
    }
    _isRewardedShown = true;
    OpenEndOffer(this, "没时间了 !", Format::Compose("{0} 秒?", extraTime), RetryPlacement, Title);
}

// On success the match goes on with its scores kept and extraTime on the clock; otherwise a new
// match starts from 0.
void AirHockeyController::RewardedButtonClickedHandler(bool success) {
    RewardedEndPanel::RewardedButtonClicked = nullptr;
    if (!success) {
        StartGame();
        return;
    }
    isGameStarted = true;
    _timer = extraTime;
    _isTimerOn = true;
    CreateBall();
    // Lets Update end the match again when the extra time runs out.
    showOnce = false;
}

void AirHockeyController::NoThanksButtonClickedHandler() {
    RewardedEndPanel::NoThanksButtonClicked = nullptr;
    ShowStartPanel();
}

// Slots 0 and 1 are puck positions, 2 is red's place and 3 is blue's. With only three entries
// authored, blue lands at the controller's own position and a warning is logged.
Vec3 AirHockeyController::SpawnLocation(size_t index) const {
    if (index < spawnLocations.size()) return spawnLocations[index];
    Log::Warning(Format::Compose("Air hockey: no spawn location {0}, using the table's centre", static_cast<int>(index)));
    return transform().position();
}

// Can be called with no puck on the table: the reference is simply reset.
void AirHockeyController::DestroyPuck() {
    if (GameObject* puck = currentPuck.get()) {
        if (Puck* p = puck->GetComponent<Puck>()) p->Retire();
        Destroy(puck);
    }
    currentPuck = {};
}

// Serves a puck and puts both players back at their places. It changes no score, so it also serves
// for a restart without a goal.
void AirHockeyController::CreateBall() {
    DestroyPuck();
    HockeyAI* ai = hockeyAi.get();
    // lastScoredTeam holds the side that conceded, so Blue here means red scored. The puck then
    // starts at slot 1 and the AI is told to make the starting hit; at 0:0, or after blue scored,
    // it starts at slot 0.
    const bool playerScoredLast = redTeamScore + blueTeamScore > 0 && lastScoredTeam == TeamColor::Blue;
    const Vec3 at = SpawnLocation(playerScoredLast ? 1 : 0);
    if (playerScoredLast && ai) ai->StartingHit();
    if (GameObject* prefab = puckPrefab.get()) {
        GameObject* puck = Instantiate(*prefab, at, Quat::identity(), transform().parent());
        currentPuck.reset(puck);
        if (Puck* p = puck ? puck->GetComponent<Puck>() : nullptr) p->airHockeyController.reset(this);
    }
    // The AI keeps its own reference, which would otherwise still point at the puck just
    // destroyed.
    if (ai) ai->currentPuck = currentPuck;
    if (GameObject* red = redPlayer.get()) {
        red->transform().setPosition(SpawnLocation(2));
        // Moving the transform is not enough for red: its HockeyPlayer is also told the new
        // position.
        if (HockeyPlayer* player = GetPlayer()) player->PlacedAt(SpawnLocation(2));
    }
    if (GameObject* blue = bluePlayer.get()) blue->transform().setPosition(SpawnLocation(3));
}

// The colour names the side that conceded, and the other side gets the point: at red 2, blue 1,
// Goal(Red) makes it 2:2. The scores must be raised before CreateBall, which reads them to choose
// the serve.
void AirHockeyController::Goal(TeamColor color) {
    if (color == TeamColor::Red) ++blueTeamScore;
    else ++redTeamScore;
    lastScoredTeam = color;
    ShowScores();
    CreateBall();
}

// Serves again without a point; lastScoredTeam is unchanged, so the puck returns to the slot used
// for the previous serve.
void AirHockeyController::GameAreaBreachChecker() { CreateBall(); }

void AirHockeyController::ShowScores() {
    if (redText) redText->text = Format::ToText(redTeamScore);
    if (blueText) blueText->text = Format::ToText(blueTeamScore);
}
