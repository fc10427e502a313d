#pragma once
// Older item flow: makes physical items at a production point and puts them into a grid inventory
// whenever it has room.
#include "items/ResourceConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

class ResourceInventorySystem;

class ResourceProducer : public engine::Component {
public:
    void Start() override;

    engine::Ref<ResourceInventorySystem> _inventory;
    ResourceConfigPtr _resource;
    engine::Ref<engine::Transform> _productionPoint;
    float _productionTime = 0.3f;

private:
    engine::Routine produce();
};
