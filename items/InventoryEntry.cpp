#include "items/InventoryEntry.h"

#include "platform/runtime/Serialize.h"

namespace {
const bool inventoryEntryRegistered = engine::RegisterRecord<InventoryEntry>("InventoryEntry", [](auto& t) {
    t.field("_resConf", &InventoryEntry::_resConf);
    t.field("_capacity", &InventoryEntry::_capacity, engine::FieldRange{-1, 100000});
    t.field("_amount", &InventoryEntry::_amount, engine::FieldRange{-1, 100000});
});
}  // namespace

bool InventoryEntry::DeltaAmount(int32_t delta) {
    if (delta == 0) return true;
    if (delta < 0) {
        if (_amount < 0) return true;  // an endless supply never runs down
        if (_amount < -delta) return false;
        _amount += delta;
        return true;
    }
    if (_capacity < 0) {
        if (_amount < 0) return true;
        _amount += delta;
        return true;
    }
    // Finite room: the amount's sign is not consulted, so an endless supply that receives a unit becomes finite.
    if (static_cast<int64_t>(_amount) + delta > _capacity) return false;
    _amount += delta;
    return true;
}
