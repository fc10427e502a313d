#pragma once
// Stock a market shelf by hand: ends when the player puts a unit of the item on it.
#include <string>

#include "items/ResourceConfig.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/TutorialStep.h"

class InventoryBase;
class Shelf;
class Shop;

class ShelfStep : public TutorialStep {
public:
    std::string _shopPath;
    ResourceConfigPtr _resource;

    void StartStep() override;
    bool TargetsLost() const override { return _hadShelf && !_shelf; }
    void ResetStep() override;
    bool TargetsThere() const override { return VenueThere(_shopPath); }

private:
    void OnResourceAdded(InventoryBase* source, const ResourceConfigPtr& type);

    engine::Ref<Shop> _shop;
    engine::Ref<InventoryBase> _playerInventory;
    engine::Ref<Shelf> _shelf;
    engine::Connection _added;
    bool _hadShelf = false;
};
