#pragma once
// Take a number of units from a venue's supply zone; the arrows lead to the venue's exit while the
// player's hands are full.
#include <string>

#include "items/ResourceConfig.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/TutorialStep.h"

class InventoryBase;
class Shop;
class SupplyZone;

class SupplyStep : public TutorialStep {
public:
    int _count = 1;
    std::string _shopPath;
    ResourceConfigPtr _resource;
    bool _cameraPan = false;

    void StartStep() override;
    void UpdateStep() override;
    void Reminder() override;
    bool TargetsLost() const override { return _hadSupply && !_supply; }
    void ResetStep() override;
    bool TargetsThere() const override { return VenueThere(_shopPath); }

    int TotalDeployed() const { return _totalDeployed; }

private:
    void OnDeployed(InventoryBase* receiver, int amount);

    int _totalDeployed = 0;
    engine::Ref<Shop> _shop;
    engine::Ref<InventoryBase> _playerInventory;
    engine::Ref<SupplyZone> _supply;
    engine::Connection _deployed;
    bool _hadSupply = false;
};
