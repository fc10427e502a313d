/*
 * Adds a small turn, scaled by frame time, to the object's rotation on every Update.
 */
#include "ui/behaviours/SimpleRotate.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool simpleRotateRegistered = RegisterComponent<SimpleRotate, Component>("SimpleRotate", [](auto& t) {
    t.field("_rotatingSpd", &SimpleRotate::_rotatingSpd);
    t.field("rotateAxis", &SimpleRotate::rotateAxis);
});
}  // namespace

// The axis is not normalised, so its length multiplies the speed: (0, 2, 0) at 90 turns 180
// degrees a second.
void SimpleRotate::Update() { transform().Rotate(rotateAxis * (_rotatingSpd * Time::deltaTime()), true); }
