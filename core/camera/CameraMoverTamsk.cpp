/*
 * Moves a camera straight from the input axes, once per Update, in two independent variants that
 * share no state. One moves by a fixed step per frame, the other scales its step by the frame
 * time.
 */
#include "core/camera/CameraMoverTamsk.h"

#include "platform/input/Input.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool CameraMoverTamskRegistered =
    RegisterComponent<CameraMoverTamsk, Component>("CameraMoverTamsk",
                                                   [](auto& t) { t.field("speed", &CameraMoverTamsk::speed); }) &&
    RegisterComponent<CameraMovementNewTamsk, Component>(
        "CameraMovementNewTamsk", [](auto& t) { t.field("_movementSpeed", &CameraMovementNewTamsk::_movementSpeed); });
}  // namespace

// At full input on one axis and speed 10 the object moves 10 units in a single frame, so the pace
// depends on the frame rate.
void CameraMoverTamsk::Update() {
    transform().Translate({Input::GetAxis("Horizontal") * speed, 0, Input::GetAxis("Vertical") * speed}, false);
}

// Speed 6 at full input and a 0.02 s frame gives a step of 0.12 units.
void CameraMovementNewTamsk::Update() {
    const float dt = Time::deltaTime();
    transform().Translate(Vec3::forward() * (-_movementSpeed * Input::GetAxis("Vertical") * dt), true);
    transform().Translate(Vec3::right() * (_movementSpeed * Input::GetAxis("Horizontal") * dt), false);
}
