/*
 * Runs the basketball arcade from the start panel through timed levels to the payout. SetupLevel
 * sets the clock and the hoop's swing, Update places a ready ball and turns a drag into a throw,
 * and AddScore collects points. When the clock runs out, TimerFinished either moves on through
 * EndLevelRoutine or ends the run, with one offer of extra time before ResetGame pays and shows
 * the start panel again. _isPlaying gates input, scoring and the clock's end, so it must be false
 * between levels and after a run.
 */
#include "minigames/basketball/BasketballGameManager.h"

#include <functional>

#include "minigames/basketball/BasketBall.h"
#include "minigames/basketball/BasketballRules.h"
#include "minigames/basketball/BasketballTimer.h"
#include "minigames/framework/EndOffer.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartAction.h"
#include "minigames/framework/StartPanel.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/vendors/Haptics.h"

using namespace engine;

namespace {
const bool basketballGameManagerRegistered = [] {
    RegisterComponent<BasketballGameManager, Component>("BasketballGameManager", [](auto& t) {
        t.field("dragMinPixel", &BasketballGameManager::dragMinPixel);
        t.field("dragThreshold", &BasketballGameManager::dragThreshold);
        t.field("xMultiplier", &BasketballGameManager::xMultiplier);
        t.field("yMultiplier", &BasketballGameManager::yMultiplier);
        t.field("zMultiplier", &BasketballGameManager::zMultiplier);
        t.field("yOffset", &BasketballGameManager::yOffset);
        t.field("zOffset", &BasketballGameManager::zOffset);
        t.field("_balls", &BasketballGameManager::_balls);
        t.field("currentBall", &BasketballGameManager::currentBall);
        t.field("ballStartTransform", &BasketballGameManager::ballStartTransform);
        t.field("RewardedAddTime", &BasketballGameManager::RewardedAddTime);
        t.field("timer", &BasketballGameManager::timer);
        t.field("hoop", &BasketballGameManager::hoop);
        t.field("scoreTMP", &BasketballGameManager::scoreTMP);
        t.field("levelTMP", &BasketballGameManager::levelTMP);
        t.field("textFx", &BasketballGameManager::textFx);
        t.field("levelInfoTextFx", &BasketballGameManager::levelInfoTextFx);
        t.field("swipeToStart", &BasketballGameManager::swipeToStart);
        t.field("confettiFx", &BasketballGameManager::confettiFx);
    });
    MinigameScenes::RegisterManagerType("BasketballGameManager");
    return true;
}();


Vec2 PointerNow() {
    const Vec3 p = Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

int BasketballGameManager::HighScore() { return PlayerPrefs::GetInt(HighScoreKey, 0); }

void BasketballGameManager::Awake() { instance = Ref<BasketballGameManager>(this); }

void BasketballGameManager::OnDestroy() {
    // The slot is cleared only if it still points here, so a manager that has since taken it in
    // Awake is not lost.
    if (instance.get() == this) instance = {};
}

void BasketballGameManager::Start() { ShowStartPanel(); }

void BasketballGameManager::ShowStartPanel() {
    StartPanel::show(HighScore(), MinigamesManager::gamePrettyName);
    SetStartAction(this, &BasketballGameManager::StartGame);
}

void BasketballGameManager::StartGame() {
    StartPanel::StartButtonClicked = nullptr;
    // A repeated click must not start a second SetupLevel beside the first; EndGame lifts this
    // guard for the next run.
    if (_startClick) return;
    _startClick = true;
    _isPlaying = true;
    if (swipeToStart && !_isFirstInputGiven) swipeToStart->SetActive(true);
    StartRoutine(SetupLevel(false));
}

// Used for a first level, a next level and a bought continue alike. It leaves score and level
// untouched, so a continue resumes the same level with its points, and only the clock's length
// differs. From level 2 on it finishes without waiting.
Routine BasketballGameManager::SetupLevel(bool isRewarded) {
    BasketballTimer* clock = timer.get();
    if (clock) clock->StopTimer();
    _isPlaying = true;
    const int seconds = BasketballRules::LevelClock(level, isRewarded, RewardedAddTime);
    if (level >= 2) {
        if (levelTMP) levelTMP->text = Format::Compose("关卡 {0}", level);
        if (clock) clock->TotalTime = seconds;
        StartHoopSwing(BasketballRules::SwingTime(level));
        if (clock) clock->StartTimer();
        co_return;
    }
    if (levelInfoTextFx) levelInfoTextFx->OverrideText("开始!");
    co_await EndOfFrame();
    if (levelInfoTextFx) levelInfoTextFx->PlayEffect();
    if (levelTMP) levelTMP->text = "关卡 1";
    // The timer is looked up again because it may have been destroyed during the frame's wait.
    clock = timer.get();
    if (!clock) co_return;
    clock->TotalTime = seconds;
    // The very first run's clock waits for the first swipe.
    if (_isFirstInputGiven) clock->StartTimer();
}

void BasketballGameManager::StartHoopSwing(float sideTime) {
    // The old swing goes first, or two routines would pull the hoop in turn. A sideTime of zero or
    // less then leaves it still.
    StopHoopSwing();
    if (sideTime > 0) _hoopMoveRoutine = StartRoutine(HoopMoveRoutine(sideTime));
}

void BasketballGameManager::StopHoopSwing() {
    if (_hoopMoveRoutine.running()) StopRoutine(_hoopMoveRoutine);
    _hoopMoveRoutine.reset();
    // Ending the routine does not end the tween it launched, so that is killed as well.
    if (Transform* h = hoop.get()) Tweens::Kill(h);
}

void BasketballGameManager::CenterHoop() {
    if (Transform* h = hoop.get()) {
        Tweens::Kill(h);
        DOMoveX(*h, 0.f, 2.f);
    }
}

// Each wait equals its tween's length, so one leg ends as the next begins: a hoopMoveTime of 2
// gives a full cycle of 4 seconds between x 0.3 and -0.3. The loop has no exit of its own and runs
// until StopHoopSwing.
Routine BasketballGameManager::HoopMoveRoutine(float hoopMoveTime) {
    while (true) {
        if (Transform* h = hoop.get()) DOMoveX(*h, 0.3f, hoopMoveTime).SetEase(Ease::InOutSine);
        co_await WaitForSeconds(hoopMoveTime);
        if (Transform* h = hoop.get()) DOMoveX(*h, -0.3f, hoopMoveTime).SetEase(Ease::InOutSine);
        co_await WaitForSeconds(hoopMoveTime);
    }
}

BasketBall* BasketballGameManager::CheckIfBallReady() const {
    for (const auto& b : _balls)
        if (b && b->IsReady) return b.get();
    return nullptr;
}

void BasketballGameManager::Update() {
    if (!_isPlaying) return;
    if (!_isBallReady) {
        PlaceNextBall();
        if (!_isBallReady) return;
    }
    if (Input::GetMouseButtonDown(0)) {
        _isDragging = true;
        _dragTimer = 0;
        _dragStartPoint = PointerNow();
    }
    // A release and the time limit can both fire the throw, but ShootBall clears _isDragging, so
    // one press is judged once.
    if (Input::GetMouseButtonUp(0) && _isDragging) {
        FirstSwipe();
        ShootBall();
    }
    if (_isDragging) {
        _dragTimer += Time::deltaTime();
        // A swipe is judged when it has lasted dragThreshold at the latest.
        if (_dragTimer >= dragThreshold) {
            FirstSwipe();
            ShootBall();
        }
    }
}

void BasketballGameManager::PlaceNextBall() {
    // Logged at every look at the rack, also while every ball is still rolling back.
    Log::Info("READY");
    BasketBall* ball = CheckIfBallReady();
    if (!ball) return;
    currentBall.reset(ball);
    // The body is kinematic and its collider off while the tween carries the ball, so neither
    // gravity nor the other balls disturb it; ShootBall undoes both.
    if (ball->rb) ball->rb->setIsKinematic(true);
    if (SphereCollider* c = ball->GetComponent<SphereCollider>()) c->setEnabled(false);
    if (Transform* spot = ballStartTransform.get()) {
        Tweens::Kill(&ball->transform());
        DOMove(ball->transform(), spot->position(), 0.3f);
    }
    _isBallReady = true;
}

// Called ahead of ShootBall, so even a drag too short to throw starts the clock. ResetGame leaves
// the flag set, and from then on SetupLevel starts level 1's clock itself.
void BasketballGameManager::FirstSwipe() {
    if (_isFirstInputGiven || level != 1) return;
    _isFirstInputGiven = true;
    if (swipeToStart) swipeToStart->SetActive(false);
    if (BasketballTimer* clock = timer.get()) clock->StartTimer();
}

void BasketballGameManager::ShootBall() {
    _isDragging = false;
    _dragTimer = 0;
    _dragEndPoint = PointerNow();
    BasketBall* ball = currentBall.get();
    if (!ball || !_isBallReady) return;
    BasketballRules::ThrowTuning tuning{dragMinPixel, xMultiplier, yMultiplier, zMultiplier, yOffset, zOffset};
    const auto v = BasketballRules::ThrowVelocity(_dragStartPoint, _dragEndPoint, static_cast<float>(Screen::width()),
                                                  static_cast<float>(Screen::height()), tuning);
    if (!v) return;  // too short: the ball stays placed
    // A throw may come within the 0.3 s of the placing tween, which would otherwise keep pulling
    // the ball back to its spot.
    Tweens::Kill(&ball->transform());
    if (SphereCollider* c = ball->GetComponent<SphereCollider>()) c->setEnabled(true);
    if (ball->rb) ball->rb->setIsKinematic(false);
    // The rack passes over this ball until the BallContainer trigger marks it ready again.
    ball->IsReady = false;
    _isBallReady = false;
    // The velocity comes after the body has left kinematic mode, since a kinematic body does not
    // take one.
    if (ball->rb) ball->rb->setVelocity(*v);
    const Vec2 drag = _dragEndPoint - _dragStartPoint;
    Log::Info(Format::Compose("Drag: ({0}, {1}) Velocity: ({2}, {3}, {4})", drag.x, drag.y, v->x, v->y, v->z));
}

void BasketballGameManager::AddScore(int /*ignored*/) {
    if (!_isPlaying) return;
    Haptics::Instance().Light();
    if (confettiFx) confettiFx->Play();
    // The clock's remaining time decides the basket's worth; without a timer it counts as 0
    // seconds left.
    const int points = BasketballRules::BasketPoints(timer ? timer->CurrentTime : 0.f);
    _score = MinigameMoney::Add(_score, points);
    ShowScore();
    if (textFx) {
        textFx->OverrideText(points == 3 ? "+3" : "+2");
        textFx->PlayEffect();
    }
}

void BasketballGameManager::ShowScore() {
    if (scoreTMP) scoreTMP->text = Format::ToText(_score);
}

void BasketballGameManager::TimerFinished() {
    // Only a level's own clock ends it; the countdown shown between levels never gets here.
    if (!_isPlaying) return;
    Haptics::Instance().Failure();
    // The score is a running total that is not reset between levels, so points from earlier levels
    // count toward this one's target.
    if (BasketballRules::PassesLevel(level, _score)) {
        ++level;
        StartRoutine(EndLevelRoutine());
        return;
    }
    // The swing must stop before the hoop is centred, or its routine would soon send it sideways
    // again.
    StopHoopSwing();
    _isPlaying = false;
    CenterHoop();
    EndGame();
}

Routine BasketballGameManager::EndLevelRoutine() {
    _isPlaying = false;
    if (levelInfoTextFx) {
        // TimerFinished has already raised the level, so the one just passed is level - 1: after
        // the first level, level is 2 and the text says 1.
        levelInfoTextFx->OverrideText(Format::Compose("关卡 {0} 通过!", level - 1));
        levelInfoTextFx->PlayEffect();
    }
    StopHoopSwing();
    co_await WaitForSeconds(1.f);
    CenterHoop();
    if (BasketballTimer* clock = timer.get()) {
        // The level's clock doubles as a 3 second countdown. With the 1 second pause before it,
        // the next level begins about 4 seconds after the last, and the hoop's 2 second return
        // fits inside.
        clock->TotalTime = 3;
        clock->StartTimer();
    }
    co_await WaitForSeconds(3.f);
    if (BasketballTimer* clock = timer.get()) clock->StopTimer();
    StartRoutine(SetupLevel(false));
}

void BasketballGameManager::EndGame() {
    _isPlaying = false;
    _isDragging = false;
    _startClick = false;
    // Saved before the offer, so the record stands whatever the player answers; a continued run
    // comes through here again and can raise it.
    if (_score > HighScore()) PlayerPrefs::SetInt(HighScoreKey, _score);
    // The offer is made once: a second end goes straight to the payout, and ResetGame does not
    // clear the flag.
    if (isRewardedUIShown) {
        ResetGame();
        return;
    }
    isRewardedUIShown = true;
    OpenEndOffer(this, "没时间了 !", Format::Compose("{0} 秒?", RewardedAddTime), RetryPlacement);
}

void BasketballGameManager::RewardedButtonClickedHandler(bool watched) {
    if (!watched) {
        NoThanksButtonClickedHandler();
        return;
    }
    // Both handlers are dropped on either answer, so a further click cannot start the level twice
    // or pay twice.
    RewardedEndPanel::RewardedButtonClicked = nullptr;
    RewardedEndPanel::NoThanksButtonClicked = nullptr;
    StartRoutine(SetupLevel(true));
}

void BasketballGameManager::NoThanksButtonClickedHandler() {
    RewardedEndPanel::RewardedButtonClicked = nullptr;
    RewardedEndPanel::NoThanksButtonClicked = nullptr;
    ResetGame();
}

void BasketballGameManager::ResetGame() {
    // Each point pays 5, so 40 points add 200. The score is widened before the multiplication so
    // the product cannot overflow an int, and it must be paid in before it is zeroed below.
    MinigamesManager::MoneyEarned = MinigameMoney::Add(MinigamesManager::MoneyEarned, static_cast<int64_t>(_score) * 5);
    _isPlaying = false;
    level = 1;
    _score = 0;
    ShowScore();
    ShowStartPanel();
}
