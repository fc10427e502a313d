/*
 * Carries the glide game from the start panel to the payout. StartGame only lets the bird take
 * taps; the bird's first tap calls GameStarted, which sets IsPlaying and starts the pipe routine.
 * A collision starts Crashed, which leads through AfterFlash and EndGame to the revival offer or
 * to the payout, after which the start button runs RestartScene. Continue and RestartScene both
 * clear the pipes and reset the bird, then wait for a tap, but only RestartScene clears the score.
 * The bird, ground and pipes reach this state through instance.
 */
#include "minigames/glide/GlideGameManager.h"

#include "minigames/framework/EndOffer.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigameScenes.h"
#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "minigames/framework/StartAction.h"
#include "minigames/framework/StartPanel.h"
#include "minigames/glide/GlideBird.h"
#include "minigames/glide/Pipe.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
// The lambda runs once during static initialisation and makes two registrations: the component
// with its serialized fields, and its name as a manager type.
const bool glideGameManagerRegistered = [] {
    RegisterComponent<GlideGameManager, Component>("GlideGameManager", [](auto& t) {
        t.field("pipePrafab", &GlideGameManager::pipePrafab);
        t.field("generationPeriod", &GlideGameManager::generationPeriod);
        t.field("instantiationPoint", &GlideGameManager::instantiationPoint);
        t.field("glideBird", &GlideGameManager::glideBird);
        t.field("flashImage", &GlideGameManager::flashImage);
        t.field("tutorialCanvas", &GlideGameManager::tutorialCanvas);
        t.field("scoreText", &GlideGameManager::scoreText);
        t.field("scoreUIText", &GlideGameManager::scoreUIText);
        t.field("highScoreText", &GlideGameManager::highScoreText);
        t.field("highScoreUIText", &GlideGameManager::highScoreUIText);
    });
    MinigameScenes::RegisterManagerType("GlideGameManager");
    return true;
}();

}  // namespace

int GlideGameManager::HighScore() { return PlayerPrefs::GetInt(HighScoreKey, 0); }
void GlideGameManager::SetHighScore(int value) { PlayerPrefs::SetInt(HighScoreKey, value); }

void GlideGameManager::Awake() { instance = Ref<GlideGameManager>(this); }

void GlideGameManager::OnDestroy() {
    // Clears only its own entry, so a manager destroyed after its successor's Awake leaves the
    // successor in place.
    if (instance.get() == this) instance = {};
}

void GlideGameManager::Start() {
    if (highScoreUIText) highScoreUIText->text = Format::Compose("最高分: {0}", HighScore());
    StartPanel::show(HighScore(), MinigamesManager::gamePrettyName);
    SetStartAction(this, &GlideGameManager::StartGame);
}

void GlideGameManager::StartGame() {
    StartPanel::StartButtonClicked = nullptr;
    isGameStarted = true;
    _isRewardedShown = false;
}

void GlideGameManager::GameStarted() {
    IsPlaying = true;
    isGameStarted = true;
    // The check prevents a second loop from running beside the first and doubling the pipes.
    if (!pipeGenerationRoutine.running()) pipeGenerationRoutine = StartRoutine(GenerationRoutine());
}

// The first pipe comes at once, the next after each generationPeriod. Pipes become siblings of the
// manager, and without an instantiationPoint they start at the world origin.
Routine GlideGameManager::GenerationRoutine() {
    while (IsPlaying) {
        if (pipePrafab) {
            Transform* at = instantiationPoint.get();
            Instantiate(*pipePrafab, at ? at->position() : Vec3{}, Quat::identity(), transform().parent());
        }
        co_await WaitForSeconds(generationPeriod);
    }
}

// Clearing IsPlaying alone would not be enough: a loop still in its wait would carry on if a quick
// revival set the flag again before it woke.
void GlideGameManager::StopGeneration() {
    StopRoutine(pipeGenerationRoutine);
    pipeGenerationRoutine.reset();
}

void GlideGameManager::ShowHighScore() {
    const std::string best = Format::Compose("最高分: {0}", HighScore());
    if (highScoreText) highScoreText->text = best;
    if (highScoreUIText) highScoreUIText->text = best;
}

void GlideGameManager::Scored() {
    _score = MinigameMoney::Add(_score, 1);
    if (scoreText) scoreText->text = Format::Compose("{0}", _score);
    // The record is saved during the run, as soon as it is passed: with a record of 7, the eighth
    // point stores 8 and refreshes both texts.
    if (_score > HighScore()) {
        SetHighScore(_score);
        ShowHighScore();
    }
}

// The tween starts from the image's current alpha, so the same call serves to raise the flash and
// to lower it.
void GlideGameManager::FlashTo(float alpha) {
    Image* image = flashImage.get();
    if (!image) return;
    Tweens::To(image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, alpha, 0.05f);
}

Routine GlideGameManager::Crashed() {
    // Comes first because the bird, ground and pipes all stop on this flag.
    IsPlaying = false;
    StopGeneration();
    if (highScoreText) highScoreText->text = Format::Compose("最高分: {0}", HighScore());
    FlashTo(1);
    // Matches the 0.05 seconds of FlashTo, so the flash has had time to reach full before
    // AfterFlash lowers it.
    co_await WaitForSeconds(0.05f);
    AfterFlash();
}

void GlideGameManager::AfterFlash() {
    FlashTo(0);
    if (scoreUIText) scoreUIText->text = Format::Compose("分: {0}", _score);
    if (_score > HighScore()) SetHighScore(_score);
    if (GlideBird* bird = glideBird.get()) bird->StopRB();
    Log::Info(Format::ToText(IsPlaying));
    EndGame();
}

void GlideGameManager::EndGame() {
    // One offer per run: a crash after a revival goes straight to the payout.
    if (_isRewardedShown) {
        NoThanksButtonClickedHandler();
        return;
    }
    _isRewardedShown = true;
    OpenEndOffer(this, "游戏结束 !", "1 次复活?", RetryPlacement);
}

void GlideGameManager::RewardedButtonClickedHandler(bool watched) {
    // An ad not watched counts as a refusal and ends the run with its payout.
    if (!watched) {
        NoThanksButtonClickedHandler();
        return;
    }
    ClearEndOfferSlots();
    Continue();
}

// Keeps _score and leaves isGameStarted set, so the reset bird hangs still until the next tap goes
// through FirstTap and GameStarted.
void GlideGameManager::Continue() {
    DestroyPipes();
    if (GlideBird* bird = glideBird.get()) bird->ResetBird();
    IsPlaying = false;
}

void GlideGameManager::NoThanksButtonClickedHandler() {
    ClearEndOfferSlots();
    // The score is widened to 64 bits before multiplying, so the product cannot overflow an int;
    // 12 points pay 240 coins.
    MinigamesManager::MoneyEarned =
        MinigameMoney::Add(MinigamesManager::MoneyEarned, static_cast<int64_t>(_score) * CoinsPerPoint);
    StartPanel::show(HighScore(), MinigamesManager::gamePrettyName);
    SetStartAction(this, &GlideGameManager::RestartScene);
}

void GlideGameManager::RestartScene() {
    StartPanel::StartButtonClicked = nullptr;
    if (GameObject* hint = tutorialCanvas.get()) {
        // FirstTap's shrink tween could still be running and would reduce the scale restored on
        // the next line.
        Tweens::Kill(&hint->transform());
        hint->transform().setLocalScale(Vec3::one());
        hint->SetActive(true);
    }
    _isRewardedShown = false;
    DestroyPipes();
    if (GlideBird* bird = glideBird.get()) bird->ResetBird();
    IsPlaying = false;
    _score = 0;
    if (scoreText) scoreText->text = Format::Compose("{0}", _score);
}

void GlideGameManager::DestroyPipes() {
    for (Pipe* pipe : World::Get().FindObjectsOfType<Pipe>()) Destroy(&pipe->gameObject());
}
