/*
 * Hands out a station's fixed slots to arriving props and takes them back when props leave. Slots
 * are built once, on first use or at Start, and an Available flag on each one tracks whether it is
 * taken.
 */
#include "items/InventoryArranged.h"

#include "items/Prop.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool inventoryArrangedRegistered = RegisterComponent<InventoryArranged, InventoryVisualizer>("InventoryArranged", [](auto& t) {
    t.field("_itemSlotsParent", &InventoryArranged::_itemSlotsParent);
});
}  // namespace

void InventoryArranged::buildSlots() {
    // Set even when there is no parent, so the empty list is then kept and not rebuilt on each
    // call.
    _slotsBuilt = true;
    _slots.clear();
    if (!_itemSlotsParent) return;
    for (Transform* child : _itemSlotsParent->children()) _slots.push_back(ItemSlot{Ref<Transform>(child), true});
}

// Slots are laid out at start, or earlier when a station fills itself before its first frame.
void InventoryArranged::Start() {
    if (!_slotsBuilt) buildSlots();
}

const std::vector<ItemSlot>& InventoryArranged::Slots() {
    if (!_slotsBuilt) buildSlots();
    return _slots;
}

int InventoryArranged::FreeSlotCount() {
    int n = 0;
    for (auto& s : Slots()) n += s.Available ? 1 : 0;
    return n;
}

// Marks the slot as taken at once, before the prop arrives, so the next call gets another. Returns
// null when none is free.
Transform* InventoryArranged::ReserveNextItemDestination() {
    if (!_slotsBuilt) buildSlots();
    for (auto& s : _slots) {
        if (!s.Available || !s.Slot) continue;
        s.Available = false;
        return s.Slot.get();
    }
    return nullptr;
}

void InventoryArranged::OnEntryRemoved(const ItemEntry& entry) {
    for (auto& s : _slots)
        if (!s.Available && entry.slot && s.Slot.get() == entry.slot.get()) { s.Available = true; return; }
    // Fallback for an entry with no matching slot: with slots 0, 1 and 2 taken, slot 2 is freed.
    for (size_t i = _slots.size(); i-- > 0;)
        if (!_slots[i].Available) { _slots[i].Available = true; return; }
}

void InventoryArranged::OnItemAddAnimFinishedInternal(const ItemEntry& entry) {
    if (Prop* p = entry.obj.get()) p->transform().SetParent(&transform(), true);
}
