#pragma once
// Gives a zone what the authored ones have: a trigger box on its object, seen through a proxy, so
// carriers walking in are registered by physics.
#include "items/InteractionPoint.h"
#include "items/TriggerProxy.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace testsupport {

inline void AddZoneVolume(InteractionPoint& zone, float halfWidth) {
    engine::GameObject& g = zone.gameObject();
    auto* box = g.AddComponent<engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(engine::Vec3{2 * halfWidth, 2, 2 * halfWidth});
    box->setCenter(engine::Vec3{0, 1, 0});
    auto* proxy = g.AddComponent<TriggerProxy>();
    proxy->_collider.reset(box);
    proxy->Activate();
    zone._collider.reset(box);
    zone._npcColliderProxy.reset(proxy);
    zone._playerColliderProxy.reset(proxy);
}

}  // namespace testsupport
