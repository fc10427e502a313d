/*
 * Keeps no state: requests for a positive amount only raise the inherited events, which carry -1
 * as the resulting amount.
 */
#include "items/VoidInventory.h"

#include "items/Resource.h"
#include "platform/runtime/Serialize.h"

namespace {
const bool voidInventoryRegistered = engine::RegisterComponent<VoidInventory, InventoryBase>("VoidInventory");
}  // namespace

bool VoidInventory::AddToInventory(Resource* item) {
    return item && AddResource(nullptr, item->Config(), 1);
}

bool VoidInventory::AddResource(InventoryBase* source, const ResourceConfigPtr& type, int32_t n) {
    if (n <= 0) return false;
    RaiseAdded(source, type, n, -1);
    return true;
}

bool VoidInventory::ReduceResource(const ResourceConfigPtr& type, int32_t n) {
    if (n <= 0) return false;
    RaiseRemoved(type, n, -1);
    return true;
}

bool VoidInventory::TransferResource(const ResourceConfigPtr& type, int32_t n, InventoryBase* target) {
    // The target is asked first and may still refuse, so a transfer out of here can fail; the
    // removal is announced only once the units have been accepted.
    if (n <= 0 || !target || !target->AddResource(this, type, n)) return false;
    RaiseRemoved(type, n, -1);
    return true;
}

// The null result tells nothing about success: there is no item object here to hand over.
Resource* VoidInventory::RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) {
    TransferResource(type, 1, target);
    return nullptr;
}
