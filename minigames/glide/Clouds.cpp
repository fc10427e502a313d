/*
 * Moves its object along world x by speed units a second, scaled by frame time so the drift does
 * not depend on the frame rate.
 */
#include "minigames/glide/Clouds.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool cloudsRegistered = RegisterComponent<Clouds, Component>("Clouds", [](auto& t) { t.field("speed", &Clouds::speed); });
}  // namespace

void Clouds::Update() {
    Vec3 p = transform().position();
    p.x += speed * Time::deltaTime();
    transform().setPosition(p);
}
