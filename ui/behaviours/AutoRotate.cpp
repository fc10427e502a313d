/*
 * Registers the component with its speed as a data field, and turns its object a little each
 * frame.
 */
#include "ui/behaviours/AutoRotate.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool autoRotateRegistered = RegisterComponent<AutoRotate, Component>(
    "AutoRotate", [](auto& t) { t.field("rotationSpeed", &AutoRotate::rotationSpeed); });
}  // namespace

// Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per second
// over 0.02 seconds is 1.8 degrees.
void AutoRotate::Update() { transform().Rotate(Vec3{0, rotationSpeed * Time::deltaTime(), 0}, false); }
