#pragma once
// The hoop game's clock, in whole seconds: once the game has started it takes a second off at once
// and then waits one; a wait that ends at zero ends the run (once).
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Text.h"

class Timer : public engine::Component {
public:
    int TotalTime = 30;
    int currentTime = 0;
    engine::Ref<engine::Text> timeTMP;
    engine::RoutineHandle timerRoutine;

    void SetTime(int seconds);
    void addTime(int seconds);
    engine::Routine TimerRoutine();

    void Start() override;

private:
    void Show();
    static bool Running();
};
