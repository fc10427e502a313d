#pragma once
// A station's fixed slots, one per child of the slots parent, filled in child order.
#include <vector>

#include "items/InventoryVisualizer.h"

struct ItemSlot {
    engine::Ref<engine::Transform> Slot;
    bool Available = true;
};

class InventoryArranged : public InventoryVisualizer {
public:
    void Start() override;

    engine::Transform* ReserveNextItemDestination() override;
    void OnItemAddAnimFinishedInternal(const ItemEntry& entry) override;
    const std::vector<ItemSlot>& Slots();
    int FreeSlotCount();

    engine::Ref<engine::Transform> _itemSlotsParent;
    std::vector<ItemSlot> _slots;

protected:
    // Frees the removed prop's own slot (the newest taken one when it had none).
    void OnEntryRemoved(const ItemEntry& entry) override;

private:
    void buildSlots();
    bool _slotsBuilt = false;
};
