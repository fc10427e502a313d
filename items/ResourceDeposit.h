#pragma once
// Takes from every carrier in its zone one unit of each item type its station still requires.
// The station inventory's rows are the requirements (the drop zone fills them).
#include <vector>

#include "items/InventoryEntry.h"
#include "items/ResourceRelocator.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GameObject.h"

class StaticInventory;

class ResourceDeposit : public ResourceRelocator {
public:
    engine::Event<ResourceConfigPtr> RequirementSatisfied;       // the last required unit of a type arrived
    engine::Event<ResourceConfigPtr, int> RequirementDeployed;   // one unit arrived (amount 1)
    engine::Event<InventoryBase*> DeployFailed;                  // a tick took nothing from this carrier

    void Awake() override;

    // What is still required, one new row per type (capacity = still required, amount 0), in row order.
    std::vector<InventoryEntry> GetRequiredItems() const;
    bool HasRequirements() const;
    void AddRequirement(const ResourceConfigPtr& type);
    void ActivateIndicator();
    void ClearRequirements();
    // Moves part of every finite row's room in at once (rate 0..1).
    void FillInventory(float rate);
    void ToggleVipReserve(bool on);

    bool LastServedAutomated() const { return _lastServedAutomated; }
    engine::GameObject* VipReserve() const { return _vipReserve.get(); }
    StaticInventory* StationInventory() const;

    bool ExecuteTransfer(Interaction& interaction) override;
    void OnRegisterInternal(InventoryBase*, bool, float) override {}
    void OnUnregisterInternal(InventoryBase*, bool) override {}

    bool _lastServedAutomated = false;
    engine::Ref<engine::GameObject> _vipReserve;
    engine::Ref<StaticInventory> _sInventory;
};
