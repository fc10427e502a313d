#pragma once
// A zone of the item flow: carriers entering its trigger are registered with the zone's relocators
// (in array order) and unregistered when they leave. A sweep every 2 s registers NPCs the trigger missed.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {
class Collider;
class GameObject;
}
class InventoryBase;
class ResourceRelocator;
class TriggerProxy;

class InteractionPoint : public engine::Component {
public:
    static constexpr float SweepInterval = 2.f;
    static constexpr int PhysicsBufferSize = 10;

    void OnEnable() override;
    void Start() override;

    virtual void StartInternal() {}
    // The inventory of an object, or none (so spelled).
    InventoryBase* GetAuthorizedInvetory(engine::GameObject& object) const;
    engine::Collider* Collider() const;

    void OnZoneEnter(engine::Collider& other);
    void OnZoneExit(engine::Collider& other);
    void RegisterCarrier(InventoryBase* carrier);
    void UnregisterCarrier(InventoryBase* carrier);
    // One sweep of the zone's volume for NPCs standing in it.
    void SweepForNpcs();

    std::vector<engine::Ref<ResourceRelocator>> relocators;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<TriggerProxy> _npcColliderProxy;
    engine::Ref<TriggerProxy> _playerColliderProxy;
    std::vector<engine::Collider*> _physicsBuffer;

private:
    engine::Routine sweepLoop();
    void startSweep();
    engine::RoutineHandle _sweep;
    bool _started = false;
};
