#pragma once
// One item type's row in an inventory: its room and what it holds.
// A negative capacity is unlimited room; a negative amount is an endless supply.
#include <cstdint>

#include "items/ResourceConfig.h"

class InventoryEntry {
public:
    static constexpr int32_t InfiniteCapacity = -1;
    static constexpr int32_t InfiniteSupply = -1;

    InventoryEntry() = default;
    InventoryEntry(ResourceConfigPtr config, int32_t capacity, int32_t amount)
        : _resConf(std::move(config)), _capacity(capacity), _amount(amount) {}

    const ResourceConfigPtr& Config() const { return _resConf; }
    int32_t Capacity() const { return _capacity; }
    void Capacity(int32_t v) { _capacity = v; }
    int32_t Amount() const { return _amount; }
    void Amount(int32_t v) { _amount = v; }
    void SetCapacity(int32_t n) { _capacity = n; }

    // -1 for unlimited room, else what still fits.
    int32_t Remaining() const { return _capacity < 0 ? -1 : _capacity - _amount; }
    bool HasAmount(int32_t n) const { return _amount >= n || _amount < 0; }
    // The one rule by which amounts change; false leaves the amount as it was.
    bool DeltaAmount(int32_t delta);

    ResourceConfigPtr _resConf;
    int32_t _capacity = 0;
    int32_t _amount = 0;
};
