/*
 * Reads and adjusts the clocks held in the TimeState of the current world. Each call goes through
 * state(), so values follow whichever world World::Get() returns at that moment, and nothing is
 * cached here. These accessors never advance a clock; the two setters are the only writers.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/World.h"

namespace engine {

TimeState& Time::state() { return World::Get().time(); }
float Time::deltaTime() { auto& t = state(); return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime; }
float Time::time() { auto& t = state(); return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time); }
double Time::timeAsDouble() { return state().time; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtimeSinceStartup); }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float s) {
    auto& t = state();
    (t.freezes.empty() ? t.timeScale : t.thawedTimeScale) = s < 0 ? 0 : s;
}
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// Zero and negative steps are ignored, so the previous step stays.
void Time::setFixedDeltaTime(float s) { if (s > 0) state().fixedDeltaTime = s; }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
int Time::frameCount() { return state().frameCount; }

}  // namespace engine
