#pragma once
// The item container on a character or station. Only the transfer stations move goods between two
// inventories; everything here answers false and leaves the inventory untouched when it refuses.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "items/ResourceConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

class Resource;

// Raised by the operations that an inventory kind does not offer.
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& what) : std::logic_error(what + " is not implemented") {}
};

class InventoryBase : public engine::Component {
public:
    // (source or none, this inventory, item type, amount)
    engine::Event<InventoryBase*, InventoryBase*, ResourceConfigPtr, int32_t> ResourceAdded;
    // (this inventory, item type, amount)
    engine::Event<InventoryBase*, ResourceConfigPtr, int32_t> ResourceRemoved;
    // (this inventory, item type, amount now held, signed change); always after the added/removed event
    engine::Event<InventoryBase*, ResourceConfigPtr, int32_t, int32_t> ResourceChanged;

    virtual int32_t Capacity() const = 0;
    virtual int32_t AvailableSpace() const = 0;
    // One unit of a physical item's type, with no source.
    virtual bool AddToInventory(Resource* item) = 0;
    virtual bool HasAmount(const ResourceConfigPtr& type, int32_t n) const = 0;
    virtual int32_t GetAmount(const ResourceConfigPtr& type) const = 0;
    virtual int32_t GetCapacity(const ResourceConfigPtr& type) const = 0;
    virtual void SetAmount(const ResourceConfigPtr& type, int32_t n) = 0;
    virtual void SetCapacity(const ResourceConfigPtr& type, int32_t n) = 0;
    virtual bool AddResource(InventoryBase* source, const ResourceConfigPtr& type, int32_t n) = 0;
    virtual bool ReduceResource(const ResourceConfigPtr& type, int32_t n) = 0;
    virtual bool TransferResource(const ResourceConfigPtr& type, int32_t n, InventoryBase* target) = 0;
    virtual void ResetInventory(bool hard) = 0;
    // Moves one unit to the target; answers the moved physical item where there is one.
    virtual Resource* RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) = 0;
    virtual void WhitelistResources(const std::vector<ResourceConfigPtr>& types) = 0;
    virtual void ClearWhitelist() = 0;
    virtual bool IsResourceWhitelisted(const ResourceConfigPtr& type) const = 0;

protected:
    void RaiseAdded(InventoryBase* source, const ResourceConfigPtr& type, int32_t n, int32_t held) {
        ResourceAdded.Invoke(source, this, type, n);
        ResourceChanged.Invoke(this, type, held, n);
    }
    void RaiseRemoved(const ResourceConfigPtr& type, int32_t n, int32_t held) {
        ResourceRemoved.Invoke(this, type, n);
        ResourceChanged.Invoke(this, type, held, -n);
    }
};
