#pragma once
// A physical item of the older item flow: an object that sits in a grid inventory.
#include "items/ResourceConfig.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

class Resource : public engine::Component {
public:
    const ResourceConfigPtr& Config() const { return config; }
    bool IsPicked() const { return isPicked; }
    void IsPicked(bool v) { isPicked = v; }

    // A player with a grid inventory that accepts this item picks it up on contact.
    void OnTriggerEnter(engine::Collider& other) override;

    // A new item of the type from its template (these items are plain objects, not pooled).
    static Resource* Create(const ResourceConfigPtr& type, engine::Vec3 position, engine::Quat rotation);

    ResourceConfigPtr config;
    bool isPicked = false;
};
