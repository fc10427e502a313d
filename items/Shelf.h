#pragma once
// A stock the player refills through a deposit and customers empty through a dispenser. A shelf built
// where the player stands lets the player walk out before it becomes solid.
#include "items/FreshEntryGate.h"
#include "items/ResourceConfig.h"
#include "items/Workplace.h"

namespace engine {
class Collider;
}
class CapacityIndicator;
class ResourceDeposit;
class ResourceDispenser;
class StaticInventory;

class Shelf : public Workplace {
public:
    void Start() override;
    // The hold's watch stops with the object: the player is let back in at once.
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    ResourceDeposit* Deposit() const { return _deposit.get(); }
    ResourceDispenser* Dispenser() const { return _dispenser.get(); }
    StaticInventory* Inventory() const { return _inventory.get(); }
    CapacityIndicator* Indicator() const { return _indicator.get(); }
    engine::Collider* InteractionZone() const { return _interactionZone.get(); }
    ResourceConfigPtr Resource() const;
    bool PlayerCollisionIgnored() const { return _playerGate.Holding(); }

    engine::Ref<ResourceDeposit> _deposit;
    engine::Ref<ResourceDispenser> _dispenser;
    engine::Ref<StaticInventory> _inventory;
    engine::Ref<CapacityIndicator> _indicator;
    engine::Ref<engine::Collider> _interactionZone;
    engine::Ref<engine::Collider> _collider;

private:
    FreshEntryGate _playerGate;
};
