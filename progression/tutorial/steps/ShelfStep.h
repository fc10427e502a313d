#pragma once
// Stock a market shelf by hand: ends when the player puts a unit of the item on it. While the player
// carries none of the item (after a relaunch, say: carried items are not saved) the arrow leads to the
// venue's supply of it first.
#include <string>

#include "items/ResourceConfig.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/TutorialStep.h"

class InventoryBase;
class Shelf;
class Shop;
class SupplyZone;

class ShelfStep : public TutorialStep {
public:
    std::string _shopPath;
    ResourceConfigPtr _resource;

    void StartStep() override;
    void UpdateStep() override;
    bool TargetsLost() const override { return _hadShelf && !_shelf; }
    void ResetStep() override;
    bool TargetsThere() const override { return VenueThere(_shopPath); }

private:
    void OnResourceAdded(InventoryBase* source, const ResourceConfigPtr& type);

    engine::Ref<Shop> _shop;
    engine::Ref<InventoryBase> _playerInventory;
    engine::Ref<Shelf> _shelf;
    engine::Ref<SupplyZone> _supply;
    engine::Connection _added;
    bool _hadShelf = false;
};
