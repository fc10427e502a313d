/*
 * Counts the seconds down in one endless routine that polls the game manager each frame until a
 * run has started, and idles the same way at zero. SetTime can therefore revive it without a
 * restart.
 */
#include "minigames/hoop/Timer.h"

#include "minigames/framework/MinigameMoney.h"
#include "minigames/hoop/BallerGameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool timerRegistered = RegisterComponent<Timer, Component>("Timer", [](auto& t) {
    t.field("TotalTime", &Timer::TotalTime);
    t.field("timeTMP", &Timer::timeTMP);
});
}  // namespace

void Timer::Start() {
    currentTime = TotalTime;
    Show();
    timerRoutine = StartRoutine(TimerRoutine());
}

void Timer::Show() {
    if (timeTMP) timeTMP->text = Format::ToText(currentTime);
}

bool Timer::Running() {
    BallerGameManager* game = BallerGameManager::instance.get();
    return game && game->_isGameStarted;
}

void Timer::SetTime(int seconds) {
    currentTime = seconds;
    Show();
}

void Timer::addTime(int seconds) {
    currentTime = MinigameMoney::Add(currentTime, seconds);
    Show();
}

Routine Timer::TimerRoutine() {
    while (true) {
        if (Running() && currentTime > 0) {
            --currentTime;
            Show();
            co_await WaitForSeconds(1.f);
            // Checked only after the wait, so seconds added while 0 is on display keep the run
            // going. From 30, 0 shows after 29 seconds and EndGame comes at 30.
            if (currentTime <= 0)
                if (BallerGameManager* game = BallerGameManager::instance.get()) game->EndGame();
        } else {
            co_await EndOfFrame();
        }
    }
}
