/*
 * Registers the off-mesh link's fields for serialization and turns its two ends, each on its own
 * terms, into world positions.
 */
#include "platform/navigation/OffMeshLink.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

namespace engine {
namespace {
const bool offMeshLinkRegistered = RegisterComponent<OffMeshLink, Component>("OffMeshLink", [](auto& t) {
    t.field("startTransform", &OffMeshLink::startTransform);
    t.field("endTransform", &OffMeshLink::endTransform);
    t.field("startPoint", &OffMeshLink::startPoint);
    t.field("endPoint", &OffMeshLink::endPoint);
    t.field("biDirectional", &OffMeshLink::biDirectional);
    t.field("activated", &OffMeshLink::activated);
    t.field("area", &OffMeshLink::area);
});
}  // namespace

Vec3 OffMeshLink::startPosition() const {
    // The position is worked out on each call and not stored, so the end follows a moved
    // transform; the fallback point turns and scales with this object.
    if (Transform* t = startTransform.get()) return t->position();
    return transform().TransformPoint(startPoint);
}

Vec3 OffMeshLink::endPosition() const {
    if (Transform* t = endTransform.get()) return t->position();
    return transform().TransformPoint(endPoint);
}

}  // namespace engine
