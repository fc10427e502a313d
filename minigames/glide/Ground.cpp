/*
 * Scrolls the strip in local space while the manager is playing, and holds it still when there is
 * no manager.
 */
#include "minigames/glide/Ground.h"

#include "minigames/glide/GlideGameManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool groundRegistered = RegisterComponent<Ground, Component>("Ground", [](auto& t) { t.field("speed", &Ground::speed); });
}  // namespace

void Ground::Update() {
    GlideGameManager* game = GlideGameManager::instance.get();
    if (!game || !game->IsPlaying) return;
    Vec3 p = transform().localPosition();
    p.x -= speed * Time::deltaTime();
    // The wrap resets the whole local position, so the strip belongs at its parent's origin; x =
    // -1.61 goes back to 0.
    if (p.x < WrapX) p = Vec3{};
    transform().setLocalPosition(p);
}
