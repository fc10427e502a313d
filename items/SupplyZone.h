#pragma once
// A pick-up point around a dispenser. Venues reveal and hide it with the props that belong to it.
#include <vector>

#include "items/InteractionPoint.h"
#include "items/ResourceConfig.h"
#include "platform/runtime/GameObject.h"

class ResourceDispenser;

class SupplyZone : public InteractionPoint {
public:
    ResourceConfigPtr AvailableResource() const;
    // Shows or hides the zone; false when it already was in that state.
    bool Toggle(bool on);
    ResourceDispenser* Dispenser() const;

    std::vector<engine::Ref<engine::GameObject>> _connectedProps;
    mutable engine::Ref<ResourceDispenser> _dispenser;
};
