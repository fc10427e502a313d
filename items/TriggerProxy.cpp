#include "items/TriggerProxy.h"

#include "items/ItemFlow.h"
#include "items/PendingPlatform.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#ifdef ITEMS_WITH_PHYSICS
#include "platform/physics/Collider.h"
#endif

using namespace engine;

namespace {
const bool registered = RegisterComponent<TriggerProxy, Component>("TriggerProxy", [](auto& t) {
#ifdef ITEMS_WITH_PHYSICS
    t.field("_collider", &TriggerProxy::_collider);
#endif
    t.field("_delay", &TriggerProxy::_delay);
    t.field("_playerOnly", &TriggerProxy::_playerOnly);
});
}  // namespace

engine::Collider* TriggerProxy::Col() const { return _collider.get(); }

// A zone that appears under a character only notices it after the delay.
void TriggerProxy::Awake() {
#ifdef ITEMS_WITH_PHYSICS
    if (_collider) _collider->setEnabled(false);
    Invoke(_delay, [this] { Activate(); });
#endif
}

void TriggerProxy::Activate() {
#ifdef ITEMS_WITH_PHYSICS
    if (_collider) _collider->setEnabled(true);
#endif
}

bool TriggerProxy::accepts(engine::Collider& other) const {
#ifdef ITEMS_WITH_PHYSICS
    return !_playerOnly || other.gameObject().layer() == ItemFlow::PlayerLayer();
#else
    (void)other;
    return !_playerOnly;
#endif
}

void TriggerProxy::OnTriggerEnter(engine::Collider& other) {
    if (accepts(other)) TriggerEnter.Invoke(other);
}

void TriggerProxy::OnTriggerExit(engine::Collider& other) {
    if (accepts(other)) TriggerExit.Invoke(other);
}
