/*
 * Keeps each bonus flag in step with its marker: both setters store the flag first, then show or
 * hide the marker if one is assigned. Clearing runs both setters with false, and Point is left
 * untouched by all of it.
 */
#include "minigames/skeeball/SkeeBallPointTrigger.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool skeeBallPointTriggerRegistered = RegisterComponent<SkeeBallPointTrigger, Component>("SkeeBallPointTrigger", [](auto& t) {
    t.field("Point", &SkeeBallPointTrigger::Point);
    t.field("extraBall", &SkeeBallPointTrigger::extraBall);
    t.field("multiplier", &SkeeBallPointTrigger::multiplier);
});
}  // namespace

void SkeeBallPointTrigger::SetExtraBall(bool on) {
    extraBallEnabled = on;
    if (extraBall) extraBall->SetActive(on);
}

void SkeeBallPointTrigger::SetMultiplier(bool on) {
    multiplierEnabled = on;
    if (multiplier) multiplier->SetActive(on);
}

void SkeeBallPointTrigger::ClearBonuses() {
    SetExtraBall(false);
    SetMultiplier(false);
}
