/*
 * Declares an inventory that tracks amounts per item type and holds no item objects, so the two
 * methods that deal in Resource pointers move a count of one.
 */
#pragma once
// A station's inventory: one authored row per item type, each with its own capacity and amount.
// Rows are never dropped by transfers; a hard reset forgets them.
#include <vector>

#include "items/InventoryBase.h"
#include "items/InventoryEntry.h"

class StaticInventory : public InventoryBase {
public:
    int32_t Capacity() const override;
    // Free space summed over the rows. Room in one type's row is of no use to another type, so a
    // positive sum does not promise that an add succeeds.
    int32_t AvailableSpace() const override;
    bool AddToInventory(Resource* item) override;
    bool HasAmount(const ResourceConfigPtr& type, int32_t n) const override;
    int32_t GetAmount(const ResourceConfigPtr& type) const override;
    int32_t GetCapacity(const ResourceConfigPtr& type) const override;
    void SetAmount(const ResourceConfigPtr& type, int32_t n) override;
    void SetCapacity(const ResourceConfigPtr& type, int32_t n) override;
    bool AddResource(InventoryBase* source, const ResourceConfigPtr& type, int32_t n) override;
    bool ReduceResource(const ResourceConfigPtr& type, int32_t n) override;
    bool TransferResource(const ResourceConfigPtr& type, int32_t n, InventoryBase* target) override;
    void ResetInventory(bool hard) override;
    Resource* RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) override;
    // Whitelists are not supported: all three calls throw, the const query included, so code
    // holding an InventoryBase must not count on them.
    void WhitelistResources(const std::vector<ResourceConfigPtr>&) override { throw NotImplementedError("StaticInventory::WhitelistResources"); }
    void ClearWhitelist() override { throw NotImplementedError("StaticInventory::ClearWhitelist"); }
    bool IsResourceWhitelisted(const ResourceConfigPtr&) const override { throw NotImplementedError("StaticInventory::IsResourceWhitelisted"); }

    // Adding a row through SetCapacity may move the entries, so a reference to a single entry must
    // not be kept across it.
    const std::vector<InventoryEntry>& Entries() const { return _availableResources; }

    std::vector<InventoryEntry> _availableResources;

private:
    InventoryEntry* find(const ResourceConfig* type);
    const InventoryEntry* find(const ResourceConfig* type) const;
};
