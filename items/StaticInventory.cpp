/*
 * Keeps plain counts in a list of rows and matches a row to an item type by comparing config
 * pointers. Adding, reducing and transferring scan the rows in order, skip a row that cannot take
 * the change, and raise the inherited events after the count has moved. Reads by type use the
 * first matching row and answer 0 or false when there is none.
 */
#include "items/StaticInventory.h"

#include "items/Resource.h"
#include "platform/runtime/Serialize.h"

namespace {
const bool staticInventoryRegistered = engine::RegisterComponent<StaticInventory, InventoryBase>("StaticInventory", [](auto& t) {
    t.field("_availableResources", &StaticInventory::_availableResources);
});
}  // namespace

// The pointer leads into the vector, so it must not be kept across a call that adds or clears
// rows.
InventoryEntry* StaticInventory::find(const ResourceConfig* type) {
    for (auto& e : _availableResources)
        if (e.Config().get() == type) return &e;
    return nullptr;
}
const InventoryEntry* StaticInventory::find(const ResourceConfig* type) const {
    for (auto& e : _availableResources)
        if (e.Config().get() == type) return &e;
    return nullptr;
}

int32_t StaticInventory::Capacity() const {
    int32_t sum = 0;
    for (auto& e : _availableResources) sum += e.Capacity();
    return sum;
}

int32_t StaticInventory::AvailableSpace() const {
    int32_t sum = 0;
    for (auto& e : _availableResources) sum += e.Remaining();
    return sum;
}

bool StaticInventory::AddToInventory(Resource* item) {
    // Counts one unit under the item's type, with no source; the object itself is neither kept nor
    // released here.
    return item && AddResource(nullptr, item->Config(), 1);
}

bool StaticInventory::HasAmount(const ResourceConfigPtr& type, int32_t n) const {
    auto e = find(type.get());
    return e && e->HasAmount(n);
}

int32_t StaticInventory::GetAmount(const ResourceConfigPtr& type) const {
    auto e = find(type.get());
    return e ? e->Amount() : 0;
}

int32_t StaticInventory::GetCapacity(const ResourceConfigPtr& type) const {
    auto e = find(type.get());
    return e ? e->Capacity() : 0;
}

void StaticInventory::SetAmount(const ResourceConfigPtr& type, int32_t n) {
    if (auto e = find(type.get())) e->Amount(n);
}

// Unlike SetAmount, which ignores a type without a row, this adds one that holds 0 units.
void StaticInventory::SetCapacity(const ResourceConfigPtr& type, int32_t n) {
    if (auto e = find(type.get())) e->SetCapacity(n);
    else _availableResources.emplace_back(type, n, 0);
}

bool StaticInventory::AddResource(InventoryBase* source, const ResourceConfigPtr& type, int32_t n) {
    // A negative n would turn an add into a removal, so it is refused along with 0.
    if (n <= 0) return false;
    for (auto& e : _availableResources) {
        if (e.Config().get() != type.get() || !e.DeltaAmount(n)) continue;
        RaiseAdded(source, type, n, e.Amount());
        return true;
    }
    return false;
}

bool StaticInventory::ReduceResource(const ResourceConfigPtr& type, int32_t n) {
    if (n <= 0) return false;
    for (auto& e : _availableResources) {
        if (e.Config().get() != type.get() || !e.DeltaAmount(-n)) continue;
        RaiseRemoved(type, n, e.Amount());
        return true;
    }
    return false;
}

bool StaticInventory::TransferResource(const ResourceConfigPtr& type, int32_t n, InventoryBase* target) {
    if (n <= 0 || !target) return false;
    for (size_t i = 0; i < _availableResources.size(); ++i) {
        if (_availableResources[i].Config().get() != type.get() || !_availableResources[i].HasAmount(n)) continue;
        // The target must accept before anything leaves this row, so a refusal costs no units and
        // the scan goes on to the next row of the type.
        if (!target->AddResource(this, type, n)) continue;
        // The target's handlers may have changed this list: look the row up again by position.
        if (i >= _availableResources.size()) return true;
        auto& e = _availableResources[i];
        e.DeltaAmount(-n);
        RaiseRemoved(type, n, e.Amount());
        return true;
    }
    return false;
}

void StaticInventory::ResetInventory(bool hard) {
    for (size_t i = 0; i < _availableResources.size(); ++i) {
        auto& e = _availableResources[i];
        int32_t old = e.Amount();
        e.Amount(0);
        // The type is copied out first because a handler may change the list and leave e dangling.
        // A row holding 7 reports 7 removed, then a change to 0 by -7; an empty row reports too.
        ResourceConfigPtr type = e.Config();
        ResourceRemoved.Invoke(this, type, old);
        ResourceChanged.Invoke(this, type, 0, -old);
    }
    if (hard) _availableResources.clear();
}

Resource* StaticInventory::RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) {
    // The result is dropped: null comes back whether or not the target took the unit, as only
    // counts are held here.
    TransferResource(type, 1, target);
    return nullptr;
}
