#pragma once
// The level clock: counts down from TotalTime in 0.1 s steps of game time, punching its text in the
// last ten seconds, and tells the game once when it runs out.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Text.h"

class BasketballTimer : public engine::Component {
public:
    int TotalTime = 30;
    float CurrentTime = 0;
    engine::Ref<engine::Text> timeTMP;
    float punchMultiplier = 1.3f;
    engine::RoutineHandle timerRoutine;

    void StartTimer();
    void StopTimer();
    engine::Routine TimerRoutine();
    void addTime(float seconds);
    void setTime(int time) { TotalTime = time; }
    void Replay();
    bool running() const { return timerRoutine.running(); }

private:
    void ShowTime();
    void Punch();
};
