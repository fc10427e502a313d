/*
 * Scrolls the road scenery back by the manager's current speed and wraps it, whether or not a run
 * is on.
 */
#include "minigames/moto/MotorEnvironment.h"

#include "minigames/moto/MotoGameManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {
const bool motorEnvironmentRegistered = RegisterComponent<MotorEnvironment, Component>("MotorEnvironment");
}  // namespace

void MotorEnvironment::Update() {
    MotoGameManager* game = MotoGameManager::instance.get();
    if (!game) return;
    Vec3 p = transform().position();
    p.z -= game->carSpeedBase * 2.f * game->speedBoost * Time::deltaTime();
    // Adding a repeat instead of setting zero keeps the overshoot: -52.10 becomes -0.02, so the
    // motion stays even.
    if (p.z <= -RepeatLength) p.z += RepeatLength;
    transform().setPosition(p);
}
