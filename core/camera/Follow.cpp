/*
 * Each frame places the object at a fixed x and z while its y tracks the target's height. Without
 * a target it stays where it is.
 */
#include "core/camera/Follow.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool followRegistered = RegisterComponent<Follow, Component>("Follow", [](auto& t) {
    t.field("followTransform", &Follow::followTransform);
    t.field("followOffset", &Follow::followOffset);
});
}

// With a target at y 4 and an offset of (1, 2, -8), the object lands at (1, 6, -8).
void Follow::Update() {
    if (!followTransform) return;
    transform().setPosition({followOffset.x, followTransform->position().y + followOffset.y, followOffset.z});
}
