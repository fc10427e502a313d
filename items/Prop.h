#pragma once
// One visible item. Props are made once by the pool and cycle pool -> visualizer -> pool.
#include <vector>

#include "items/ResourceConfig.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

namespace engine {
class BoxCollider;
}
class InventoryVisualizer;

class Prop : public engine::Component {
public:
    void Awake() override;

    // Height along the stack axis: the stacking box's local size, unscaled.
    float Height() const;
    const std::vector<engine::Ref<engine::Transform>>& Children() const { return _childObjects; }

    // Back to the pool: off its visualizer's list, physics removed, children in their first poses.
    void Release();
    // Falls apart, then shrinks away after 3 s and goes back to the pool.
    void Drop();

    // The flight moving it now, if any; a new flight or a removal stops the old one.
    void SetFlight(engine::Component* owner, engine::RoutineHandle handle);
    void StopFlight();
    bool IsFlying() const { return _flight.running(); }

    engine::Ref<engine::BoxCollider> _stackingBounds;
    std::vector<engine::Ref<engine::Transform>> _childObjects;
    ResourceConfigPtr Config;
    engine::Ref<InventoryVisualizer> OwnerInventory;
    bool InUse = false;
    std::vector<engine::Vec3> _initialPositions;
    std::vector<engine::Quat> _initialRotations;
    bool automated = false;

private:
    void removePhysics();
    engine::Routine fadeAway();
    engine::Ref<engine::Component> _flightOwner;
    engine::RoutineHandle _flight;
    engine::RoutineHandle _fade;
};
