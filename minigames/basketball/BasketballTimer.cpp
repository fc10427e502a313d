/*
 * Runs the level clock as a coroutine. StartTimer loads CurrentTime from TotalTime and starts the
 * loop, which takes off a tenth, redraws the text and waits; at zero it calls the game's instance.
 * A new total given through setTime counts from the next StartTimer, while addTime changes the
 * running count.
 */
#include "minigames/basketball/BasketballTimer.h"

#include "core/boot/SceneTransition.h"
#include "minigames/basketball/BasketballGameManager.h"
#include "minigames/basketball/BasketballRules.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

namespace {
const bool basketballTimerRegistered = RegisterComponent<BasketballTimer, Component>("BasketballTimer", [](auto& t) {
    t.field("TotalTime", &BasketballTimer::TotalTime);
    t.field("timeTMP", &BasketballTimer::timeTMP);
    t.field("punchMultiplier", &BasketballTimer::punchMultiplier);
});
}  // namespace

void BasketballTimer::StartTimer() {
    // Stopping first keeps a restart from leaving two loops that both subtract from CurrentTime.
    StopTimer();
    CurrentTime = static_cast<float>(TotalTime);
    ShowTime();
    timerRoutine = StartRoutine(TimerRoutine());
}

void BasketballTimer::StopTimer() {
    if (timerRoutine.running()) StopRoutine(timerRoutine);
    timerRoutine.reset();
}

Routine BasketballTimer::TimerRoutine() {
    // The test uses rounded tenths because float steps drift: a remainder of 0.04 s counts as 0
    // and ends the loop, where a plain test above zero would take one more step and go negative.
    // The wait after the step that shows 0.0 still runs, so time added in that gap keeps the clock
    // going.
    while (BasketballRules::ShownTenths(CurrentTime) > 0) {
        CurrentTime -= 0.1f;
        ShowTime();
        if (BasketballRules::ShownTenths(CurrentTime) <= 100) Punch();
        co_await WaitForSeconds(0.1f);
    }
    if (BasketballGameManager* game = BasketballGameManager::instance.get()) game->TimerFinished();
}

void BasketballTimer::addTime(float seconds) {
    CurrentTime += seconds;
    ShowTime();
}

void BasketballTimer::Replay() { SceneTransition::reload(0); }

void BasketballTimer::ShowTime() {
    if (timeTMP) timeTMP->text = Format::Compose("{0:0.0}", CurrentTime);
}

void BasketballTimer::Punch() {
    Text* text = timeTMP.get();
    if (!text) return;
    Transform& t = text->transform();
    // A pulse lasts 0.6 s but a new one comes about every 0.1 s, so the old one is killed before
    // it can fight over the scale. The kill finds it through the target set below.
    Tweens::Kill(&t);
    Sequence s = Tweens::Sequence();
    s.Append(DOScale(t, punchMultiplier, 0.3f).SetEase(Ease::InOutSine));
    s.Append(DOScale(t, 1.f, 0.3f).SetEase(Ease::InOutSine));
    s.SetTarget(&t);
}
