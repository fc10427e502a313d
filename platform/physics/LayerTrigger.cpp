#include "platform/physics/LayerTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Serialize.h"

namespace engine {

void LayerTrigger::OnTriggerEnter(Collider& other) {
    const int wanted = LayerMask::NameToLayer(layer);
    if (wanted < 0 || other.gameObject().layer() != wanted) return;
    // Copied: a call may destroy this object and its list with it.
    const std::vector<PersistentCall> calls = onEnter;
    UiActions::InvokeAll(calls);
}

static const bool layerTriggerRegistered = RegisterComponent<LayerTrigger, Component>("LayerTrigger", [](auto& t) {
    t.field("layer", &LayerTrigger::layer);
    t.field("onEnter", &LayerTrigger::onEnter);
});

}  // namespace engine
