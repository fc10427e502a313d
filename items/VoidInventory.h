/*
 * Declares an inventory without fields of its own, whose queries answer constants and whose
 * changes show only through events.
 */
#pragma once
// A bottomless source and sink: every count is -1 and every request succeeds.
#include "items/InventoryBase.h"

class VoidInventory : public InventoryBase {
public:
    // -1 is a marker, not a number to add up or compare: a test such as AvailableSpace() >= 1
    // would take this inventory for full.
    int32_t Capacity() const override { return -1; }
    int32_t AvailableSpace() const override { return -1; }
    bool AddToInventory(Resource* item) override;
    // True for any n and for a type that was never added, so it is no sign that units came in
    // earlier.
    bool HasAmount(const ResourceConfigPtr&, int32_t) const override { return true; }
    int32_t GetAmount(const ResourceConfigPtr&) const override { return -1; }
    int32_t GetCapacity(const ResourceConfigPtr&) const override { return -1; }
    void SetAmount(const ResourceConfigPtr&, int32_t) override {}
    void SetCapacity(const ResourceConfigPtr&, int32_t) override {}
    bool AddResource(InventoryBase* source, const ResourceConfigPtr& type, int32_t n) override;
    bool ReduceResource(const ResourceConfigPtr& type, int32_t n) override;
    bool TransferResource(const ResourceConfigPtr& type, int32_t n, InventoryBase* target) override;
    // Raises no removal events, hard or not, since there are no rows to empty.
    void ResetInventory(bool) override {}
    Resource* RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) override;
    void WhitelistResources(const std::vector<ResourceConfigPtr>&) override { throw NotImplementedError("VoidInventory::WhitelistResources"); }
    void ClearWhitelist() override { throw NotImplementedError("VoidInventory::ClearWhitelist"); }
    bool IsResourceWhitelisted(const ResourceConfigPtr&) const override { throw NotImplementedError("VoidInventory::IsResourceWhitelisted"); }
};
