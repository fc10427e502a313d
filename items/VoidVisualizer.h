#pragma once
// Swallows whatever flies into it: a prop that lands goes straight back to the pool.
#include "items/InventoryVisualizer.h"

class VoidVisualizer : public InventoryVisualizer {
public:
    void OnItemAddAnimFinishedInternal(const ItemEntry& entry) override;
};
