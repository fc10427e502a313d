#pragma once
// Scene wiring for a trigger volume: when a collider on the named layer enters a trigger collider of
// this object, the authored calls run (a store pad that opens the store for the player only, say).
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/PersistentCall.h"

namespace engine {

class LayerTrigger : public Component {
public:
    std::string layer = "Player";
    std::vector<PersistentCall> onEnter;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace engine
