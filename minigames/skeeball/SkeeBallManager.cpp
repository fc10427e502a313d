/*
 * Runs the skee-ball lane through routines that share a few flags. BallCreator polls without end:
 * while isGameRunning is set it supplies the next ball, and when the balls are used up it clears
 * the flag and starts EndRoutine. That routine either grants more balls and sets the flag again,
 * or goes on to EndGame, which plays the lamp show, pays the run and reopens the start panel for
 * StartGame. Balls report back twice, through BallShot when thrown and BallFinished when they
 * score.
 */
#include "minigames/skeeball/SkeeBallManager.h"

#include <algorithm>
#include <functional>

#include "minigames/framework/EndOffer.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartAction.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/skeeball/SkeeBall.h"
#include "minigames/skeeball/SkeeBallAim.h"
#include "minigames/skeeball/SkeeBallPointTrigger.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/PersistentCall.h"
#include "platform/vendors/Haptics.h"

using namespace engine;

namespace {
const bool skeeBallManagerRegistered = [] {
    RegisterComponent<SkeeBallManager, Component>("SkeeBallManager", [](auto& t) {
        t.field("ramp", &SkeeBallManager::ramp);
        t.field("back", &SkeeBallManager::back);
        t.field("ballPrefab", &SkeeBallManager::ballPrefab);
        t.field("multiplierTriggers", &SkeeBallManager::multiplierTriggers);
        t.field("ScoreText", &SkeeBallManager::ScoreText);
        t.field("HighScoreText", &SkeeBallManager::HighScoreText);
        t.field("MultiplierText", &SkeeBallManager::MultiplierText);
        t.field("swipeToStart", &SkeeBallManager::swipeToStart);
        t.field("confetti", &SkeeBallManager::confetti);
        t.field("confettiEnd", &SkeeBallManager::confettiEnd);
        t.field("scoreSound", &SkeeBallManager::scoreSound);
        t.field("leds", &SkeeBallManager::leds);
        t.field("LeftLeds", &SkeeBallManager::LeftLeds);
        t.field("RightLeds", &SkeeBallManager::RightLeds);
        t.field("ledOn", &SkeeBallManager::ledOn);
        t.field("ledOff", &SkeeBallManager::ledOff);
    });
    UiActions::Register<SkeeBallManager>("SkeeBallManager", "OnQuitButtonClicked", &SkeeBallManager::OnQuitButtonClicked);
    MinigameScenes::RegisterManagerType("SkeeBallManager");
    return true;
}();

}  // namespace

int SkeeBallManager::HighScore() { return PlayerPrefs::GetInt(HighScoreKey, 0); }

void SkeeBallManager::Start() {
    world().SetSummaryValue("skeeball.lastRunPoints", [] { return Format::ToText(LastRunPoints); });
    multiplier = 1;
    highscore = HighScore();
    score = 0;
    ShowTexts();
    StopAllLeds();
    isGameRunning = false;
    // Started once for the component's life; it idles until StartGame sets isGameRunning.
    StartRoutine(BallCreator());
    ShowStartPanel();
}

void SkeeBallManager::ShowTexts() {
    if (MultiplierText) MultiplierText->text = "x" + Format::ToText(multiplier);
    // The product is formed in 64 bits, so a huge score is clamped to the int range instead of
    // overflowing.
    if (ScoreText) ScoreText->text = Format::ToText(MinigameMoney::ClampToInt(static_cast<int64_t>(score) * multiplier));
    if (HighScoreText) HighScoreText->text = "最高: " + Format::ToText(highscore);
}

void SkeeBallManager::ShowStartPanel() {
    // A run without points leaves the previous run's figure in place. At Start the score is 0, so
    // the first panel also pays nothing.
    if (score > 0) LastRunPoints = score;
    MinigamesManager::MoneyEarned = MinigameMoney::Add(MinigamesManager::MoneyEarned, SkeeBallAim::Payout(score));
    StartPanel::show(highscore, MinigamesManager::gamePrettyName);
    SetStartAction(this, &SkeeBallManager::StartGame);
}

void SkeeBallManager::StartGame() {
    // Cleared so that a second press cannot restart a run already under way.
    StartPanel::StartButtonClicked = nullptr;
    if (swipeToStart) swipeToStart->SetActive(true);
    multiplier = 1;
    // Gives the new run its one offer; EndRoutine skips the offer while this is true.
    retryAnswered = false;
    continueOfferAccepted = false;
    SetBonuses();
    StopAllLeds();
    score = 0;
    SetBallLeft(BallsPerRun);
    highscore = HighScore();
    ShowTexts();
    isGameRunning = true;
}

int SkeeBallManager::LiveBalls() const {
    // A Ref tests false once its ball is destroyed, and such entries stay in balls_ until the next
    // CreateBall.
    return static_cast<int>(std::count_if(balls_.begin(), balls_.end(), [](const Ref<SkeeBall>& b) { return bool(b); }));
}

Routine SkeeBallManager::BallCreator() {
    while (true) {
        // ballLeft falls at the throw, not at the hole, so the last ball may still be rolling and
        // may yet earn an extra one. The run ends when no ball is left in the scene either.
        if (isGameRunning && ballLeft <= 0 && LiveBalls() == 0) {
            // Cleared before the routine starts, or the next poll 0.3 s later would start a second
            // ending.
            isGameRunning = false;
            StartRoutine(EndRoutine());
        } else if (isGameRunning && ballLeft > 0 && (!currentBall || currentBall->ballShot)) {
            // The next ball comes once the current one is thrown, without waiting for it to
            // finish, so several can be rolling at once.
            CreateBall();
        }
        co_await WaitForSeconds(0.3f);
    }
}

void SkeeBallManager::CreateBall() {
    std::erase_if(balls_, [](const Ref<SkeeBall>& b) { return !b; });
    GameObject* prefab = ballPrefab.get();
    if (!prefab) return;
    GameObject* go = Instantiate(*prefab, Vec3{0, 0.58f, -0.5f}, Quat::identity(), transform().parent());
    SkeeBall* ball = go ? go->GetComponent<SkeeBall>() : nullptr;
    if (!ball) return;
    currentBall.reset(ball);
    balls_.emplace_back(ball);
    // Until this call the ball ignores swipes.
    ball->Setup(this);
}

void SkeeBallManager::BallShot() {
    if (swipeToStart) swipeToStart->SetActive(false);
    SetBallLeft(ballLeft - 1);
}

void SkeeBallManager::BallFinished(SkeeBallPointTrigger* pointTrigger) {
    if (!pointTrigger) return;
    // The points go in before the multiplier step below, and the multiplier applies to the whole
    // score: 200 points at x1 and a 50-point multiplier hole show 250 x 2 = 500.
    score = MinigameMoney::Add(score, pointTrigger->Point);
    if (pointTrigger->Point > 0) {
        if (GameObject* burst = confetti.get()) {
            const Quat turn = Quat::Euler(-90, 0, 0);
            if (GameObject* b = Instantiate(*burst, pointTrigger->transform().position(), turn, transform().parent()))
                Destroy(b, 2.f);  // the burst is over by then
        }
        if (pointTrigger->Point == 100) StartRoutine(StartBestShotAnimation());
        Haptics::Instance().Medium();
        if (scoreSound) scoreSound->Play();
    }
    if (pointTrigger->multiplierEnabled) {
        multiplier = MinigameMoney::Add(multiplier, 1);
        if (MultiplierText) MultiplierText->text = "x" + Format::ToText(multiplier);
    }
    // The throw already took this ball off the count, so the bonus makes up for it.
    if (pointTrigger->extraBallEnabled) SetBallLeft(ballLeft + 1);
    const int s = MinigameMoney::ClampToInt(static_cast<int64_t>(score) * multiplier);
    if (s > highscore) {
        highscore = s;
        // Stored as soon as it is beaten, so leaving in the middle of a run keeps the record.
        PlayerPrefs::SetInt(HighScoreKey, s);
        if (HighScoreText) HighScoreText->text = "最高: " + Format::ToText(s);
    }
    if (ScoreText) ScoreText->text = Format::ToText(s);
    // Both bonuses move after each scored ball, even when the hole gave no points.
    SetBonuses();
}

void SkeeBallManager::CloseAllBonuses() {
    for (auto& t : multiplierTriggers)
        if (t) t->ClearBonuses();
}

void SkeeBallManager::SetBonuses() {
    CloseAllBonuses();
    const int n = static_cast<int>(multiplierTriggers.size());
    if (n == 0) return;
    const int extra = Random::Range(0, n);
    if (SkeeBallPointTrigger* t = multiplierTriggers[static_cast<size_t>(extra)].get()) t->SetExtraBall(true);
    if (n < 2) return;
    // Drawn from the other holes.
    int other = Random::Range(0, n - 1);
    // Skips the extra-ball hole while keeping the draw even: with 5 holes and extra = 2, draws 0
    // and 1 stay and 2 and 3 become 3 and 4.
    if (other >= extra) ++other;
    if (SkeeBallPointTrigger* t = multiplierTriggers[static_cast<size_t>(other)].get()) t->SetMultiplier(true);
}

void SkeeBallManager::SetBallLeft(int value) {
    ballLeft = value;
    // A value of 7 lights lamps 0 to 6; a count above the number of lamps simply lights the whole
    // row.
    for (size_t i = 0; i < leds.size(); ++i) SetLamp(leds[i].get(), static_cast<int>(i) < value);
}

void SkeeBallManager::SetLamp(Shape* lamp, bool on) const {
    if (lamp) lamp->color = on ? ledOn : ledOff;
}

void SkeeBallManager::SetSideLamps(size_t i, bool left, bool right) const {
    if (i < LeftLeds.size()) SetLamp(LeftLeds[i].get(), left);
    if (i < RightLeds.size()) SetLamp(RightLeds[i].get(), right);
}

void SkeeBallManager::StopAllLeds() {
    // Runs to the longer list, since SetSideLamps skips an index that one side does not have.
    for (size_t i = 0; i < std::max(LeftLeds.size(), RightLeds.size()); ++i) SetSideLamps(i, false, false);
}

void SkeeBallManager::StopShows() {
    if (ledAnimation.running()) StopRoutine(ledAnimation);
    if (endAnimation.running()) StopRoutine(endAnimation);
    ledAnimation.reset();
    endAnimation.reset();
}

Routine SkeeBallManager::StartBestShotAnimation() {
    // A chase still running is stopped first, since two would write the same side lamps.
    if (ledAnimation.running()) StopRoutine(ledAnimation);
    co_await EndOfFrame();
    ledAnimation = StartRoutine(LedAnimations(1));
}

Routine SkeeBallManager::LedAnimations(int index) {
    const size_t n = std::min(LeftLeds.size(), RightLeds.size());
    if (index == 1) {
        // Three passes with one lit pair moving along: 8 pairs take 3 x 8 x 0.04 = 0.96 s.
        for (int chase = 0; chase < 3; ++chase)
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = 0; j < n; ++j) SetSideLamps(j, j == i, j == i);
                co_await WaitForSeconds(0.04f);
            }
        StopAllLeds();
        co_return;
    }
    bool phase = false;
    while (true) {
        for (size_t j = 0; j < n; ++j) {
            const bool even = j % 2 == 0;
            // Left and right are opposites at each index and neighbours alternate. At first the
            // odd lamps light on the left and the even ones on the right, and they swap every 0.1
            // s until StopShows ends the loop.
            const bool leftOn = (even && phase) || (!even && !phase);
            SetSideLamps(j, leftOn, !leftOn);
        }
        phase = !phase;
        co_await WaitForSeconds(0.1f);
    }
}

Routine SkeeBallManager::EndAnimations() {
    // Has no end of its own; EndGame stops it through StopShows.
    while (true) {
        for (auto& l : leds) SetLamp(l.get(), true);
        co_await WaitForSeconds(0.25f);
        for (auto& l : leds) SetLamp(l.get(), false);
        co_await WaitForSeconds(0.25f);
    }
}

Routine SkeeBallManager::EndRoutine() {
    // retryAnswered does two jobs: it wakes the wait below, and it stays true until StartGame, so
    // running out of balls a second time goes straight to EndGame.
    if (retryAnswered) {
        StartRoutine(EndGame());
        co_return;
    }
    OpenOffer();
    while (!retryAnswered) co_await NextFrame();
    if (!continueOfferAccepted) {
        StartRoutine(EndGame());
        co_return;
    }
    // Score and multiplier carry over from before the offer; the balls and bonus holes are new.
    // BallCreator resumes at its next poll.
    SetBallLeft(BallsPerContinue);
    SetBonuses();
    isGameRunning = true;
    StopAllLeds();
}

void SkeeBallManager::OpenOffer() {
    OpenEndOffer(this, "没球了!", "+3 球 ?", RetryPlacement, &SkeeBallManager::OnRetryButtonClicked,
                 &SkeeBallManager::OnNoThanksButtonClicked);
}

void SkeeBallManager::AnswerOffer(bool accepted) {
    // Both handlers are dropped at the first answer, so a late press on the other button cannot
    // change it.
    RewardedEndPanel::RewardedButtonClicked = nullptr;
    RewardedEndPanel::NoThanksButtonClicked = nullptr;
    retryAnswered = true;
    continueOfferAccepted = accepted;
}

// An ad that was not watched counts as a refusal and still uses up the run's offer.
void SkeeBallManager::OnRetryButtonClicked(bool watched) { AnswerOffer(watched); }

void SkeeBallManager::OnNoThanksButtonClicked() { AnswerOffer(false); }

void SkeeBallManager::OnQuitButtonClicked() {
    StartPanel::StartButtonClicked = nullptr;
    MinigamesManager::Stop();
}

Routine SkeeBallManager::EndGame() {
    CloseAllBonuses();
    // Ends a best-shot chase that may still be running, so it does not write the side lamps during
    // the end show.
    StopShows();
    co_await EndOfFrame();
    if (confettiEnd) confettiEnd->Play();
    endAnimation = StartRoutine(EndAnimations());
    ledAnimation = StartRoutine(LedAnimations(0));
    // Both lamp loops are endless, so this wait alone sets the length of the show.
    co_await WaitForSeconds(2.f);
    if (confettiEnd) confettiEnd->Stop();
    StopShows();
    highscore = HighScore();
    // The score is still that of the finished run here, and this call pays it; StartGame clears it
    // later.
    ShowStartPanel();
}
