#pragma once
// Frame clocks of the current world, read like the engine's static Time.
#include <vector>

namespace engine {

class FreezeHold;

struct TimeState {
    double time = 0;               // scaled game time since start
    float deltaTime = 0;           // scaled frame time
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.f / 3.f;
    int frameCount = 0;
    bool inFixedStep = false;
    // Holds keeping game time still (FreezeHold): while any is held the scale reads 0, and the scale
    // found at the first hold, or set since, comes back when the last one ends.
    std::vector<FreezeHold*> freezes;
    float thawedTimeScale = 1;
};

class Time {
public:
    static float deltaTime();  // fixedDeltaTime while a fixed step runs
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    // While the game is held frozen this sets the scale it gets back once every hold has ended.
    static void setTimeScale(float s);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float s);
    static float fixedTime();
    static int frameCount();
    static TimeState& state();  // of the current world
};

}  // namespace engine
