/*
 * Keeps its collider off until _delay has passed, then hands enter and exit contacts to listeners
 * if the other collider gets through the layer filter.
 */
#include "items/TriggerProxy.h"

#include "items/ItemFlow.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/physics/Collider.h"

using namespace engine;

namespace {
const bool triggerProxyRegistered = RegisterComponent<TriggerProxy, Component>("TriggerProxy", [](auto& t) {
    t.field("_collider", &TriggerProxy::_collider);
    t.field("_delay", &TriggerProxy::_delay);
    t.field("_playerOnly", &TriggerProxy::_playerOnly);
});
}  // namespace

engine::Collider* TriggerProxy::Col() const { return _collider.get(); }

// A zone that appears under a character only notices it after the delay.
void TriggerProxy::Awake() {
    if (_collider) _collider->setEnabled(false);
    Invoke(_delay, [this] { Activate(); });
}

void TriggerProxy::Activate() {
    if (_collider) _collider->setEnabled(true);
}

bool TriggerProxy::accepts(engine::Collider& other) const {
    // With _playerOnly off the layer is not looked up at all. Enter and exit go through this same
    // test, so a listener that counts characters inside hears of both or neither while a character
    // keeps its layer.
    return !_playerOnly || other.gameObject().layer() == ItemFlow::PlayerLayer();
}

void TriggerProxy::OnTriggerEnter(engine::Collider& other) {
    if (accepts(other)) TriggerEnter.Invoke(other);
}

void TriggerProxy::OnTriggerExit(engine::Collider& other) {
    if (accepts(other)) TriggerExit.Invoke(other);
}
