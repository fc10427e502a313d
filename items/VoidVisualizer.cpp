/*
 * Releases the prop when the add animation finishes, not before, and skips an entry whose prop is
 * already gone.
 */
#include "items/VoidVisualizer.h"

#include "items/Prop.h"
#include "platform/runtime/Serialize.h"

namespace {
const bool voidVisualizerRegistered = engine::RegisterComponent<VoidVisualizer, InventoryVisualizer>("VoidVisualizer");
}  // namespace

void VoidVisualizer::OnItemAddAnimFinishedInternal(const ItemEntry& entry) {
    if (Prop* p = entry.obj.get()) p->Release();
}
