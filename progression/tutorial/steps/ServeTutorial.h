#pragma once
// Serve a number of a venue's drop zones: the arrows lead to the supply zone of the item a waiting zone
// needs, then to the zone once the player carries that item.
#include <string>

#include "items/ResourceConfig.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/TutorialStep.h"

class DropZone;
class InventoryBase;
class Shop;
class SupplyZone;

class ServeTutorial : public TutorialStep {
public:
    int _count = 1;
    std::string _shopPath;
    bool _stopRegularCustomerSpawn = false;
    bool _restartRegularCustomerSpawn = false;
    bool _forceHideAllResources = false;
    bool _startCustomerSpawn = false;

    void StartStep() override;
    void UpdateStep() override;
    void ExitStep() override;
    bool TargetsLost() const override;
    void ResetStep() override;
    bool TargetsThere() const override { return VenueThere(_shopPath); }

    int Served() const { return _served; }
    DropZone* PickedZone() const { return _pick.get(); }

protected:
    virtual void OnDropZonePicked() {}
    virtual void OnCustomerReady() {}
    Shop* Venue() const { return _shop.get(); }

private:
    void OnRequirementsSatisfied(DropZone* zone);
    void ForgetPick();

    engine::Ref<Shop> _shop;
    bool _hadShop = false;
    int _served = 0;
    engine::Ref<DropZone> _pick;
    engine::Ref<SupplyZone> _supply;
    engine::Ref<InventoryBase> _playerInventory;
    ResourceConfigPtr _requiredResource;
    engine::Connection _pickConnection;
    bool _picked = false;
};
