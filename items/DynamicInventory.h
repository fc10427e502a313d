/*
 * Declares a container that answers the per-type calls of InventoryBase from one shared total.
 * Rows hold the amount of each type, while a separate running count tells how much room is left;
 * adding and removing must move both together. Changes made through the add, reduce and transfer
 * calls are announced by the base class's events.
 */
#pragma once
// A carrier's inventory: one total capacity shared by every item type, entries in order of first
// arrival, and an optional whitelist. It has no unlimited mode.
#include <optional>
#include <vector>

#include "items/InventoryBase.h"
#include "items/InventoryEntry.h"

class DynamicInventory : public InventoryBase {
public:
    int32_t Capacity() const override { return _totalCapacity; }
    // Taken from the running count without summing the rows: 20 in total with 14 held leaves 6. It
    // turns negative when the capacity is set below what is held, and AddResource then refuses
    // until enough has gone.
    int32_t AvailableSpace() const override { return _totalCapacity - _currentItemCount; }
    bool AddToInventory(Resource* item) override;
    bool HasAmount(const ResourceConfigPtr& type, int32_t n) const override;
    int32_t GetAmount(const ResourceConfigPtr& type) const override;
    // The type is ignored; each type may fill the whole total.
    int32_t GetCapacity(const ResourceConfigPtr&) const override { return _totalCapacity; }
    void SetAmount(const ResourceConfigPtr& type, int32_t n) override;
    // Changes the limit for all types at once and removes nothing already held.
    void SetCapacity(const ResourceConfigPtr&, int32_t n) override { _totalCapacity = n; }
    bool AddResource(InventoryBase* source, const ResourceConfigPtr& type, int32_t n) override;
    bool ReduceResource(const ResourceConfigPtr& type, int32_t n) override;
    bool TransferResource(const ResourceConfigPtr& type, int32_t n, InventoryBase* target) override;
    void ResetInventory(bool hard) override;
    Resource* RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) override;
    void WhitelistResources(const std::vector<ResourceConfigPtr>& types) override;
    void ClearWhitelist() override { _whitelistedResources.reset(); }
    bool IsResourceWhitelisted(const ResourceConfigPtr& type) const override;

    // The live list, not a copy: adding or removing goods while iterating over it can invalidate
    // the iteration.
    const std::vector<InventoryEntry>& Entries() const { return _availableResources; }
    int32_t ItemCount() const { return _currentItemCount; }

    // Stack arithmetic on the carrier's own visible stack (nothing in the game calls these).
    void AddResources(int count);
    void MultiplyResources(int mult);
    // A negative index selects the run of count props that ends at the top.
    void SubtractResources(int index, int count);
    void DivideResources(int divider);

    // While this is 0, AddResource refuses any amount.
    int32_t _totalCapacity = 0;
    std::vector<InventoryEntry> _availableResources;
    int32_t _currentItemCount = 0;
    std::optional<std::vector<ResourceConfigPtr>> _whitelistedResources;

private:
    InventoryEntry* find(const ResourceConfig* type);
    const InventoryEntry* find(const ResourceConfig* type) const;
    void dropEmpty(const ResourceConfig* type);
    engine::Routine addResourcesRoutine(int count);
    engine::Routine multiplyResourcesRoutine(int mult);
};
