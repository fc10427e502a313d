/*
 * Keeps physical items in a grid of cells, one item per cell, and slides each item to its cell
 * with tweens. Start builds the cells; until then adding fails and the free space reads 0.
 * Additions take the first empty cell, while removals search back from the last one and can then
 * pack the remaining items towards the start.
 */
#include "items/ResourceInventorySystem.h"

#include "items/Resource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool sizeRegistered = RegisterRecord<GridSize>("GridSize", [](auto& t) {
    t.field("x", &GridSize::x, engine::FieldRange{0, 100});
    t.field("y", &GridSize::y, engine::FieldRange{0, 100});
    t.field("z", &GridSize::z, engine::FieldRange{0, 100});
});
const bool resourceInventorySystemRegistered = RegisterComponent<ResourceInventorySystem, InventoryBase>("ResourceInventorySystem", [](auto& t) {
    t.field("resourceSize", &ResourceInventorySystem::resourceSize);
    t.field("resourceContainer", &ResourceInventorySystem::resourceContainer);
    t.field("inventorySize", &ResourceInventorySystem::inventorySize);
    t.field("hideInventory", &ResourceInventorySystem::hideInventory);
});

constexpr float kPlaceDuration = 0.3f;

// Two separate configs with the same resourceName count as one type; a null matches nothing, not
// even another null.
bool sameName(const ResourceConfigPtr& a, const ResourceConfigPtr& b) {
    return a && b && a->resourceName == b->resourceName;
}
}  // namespace

void ResourceInventorySystem::Start() { createGrid(); }

void ResourceInventorySystem::createGrid() {
    // A negative side counts as 0 and leaves no cells; 2 x 3 x 4 gives 24.
    int n = std::max(0, inventorySize.x) * std::max(0, inventorySize.y) * std::max(0, inventorySize.z);
    inventory.assign(static_cast<size_t>(n), Ref<Resource>());
}

int32_t ResourceInventorySystem::AvailableSpace() const {
    if (inventory.empty()) return 0;
    int32_t used = 0;
    for (auto& c : inventory) used += c ? 1 : 0;
    return Capacity() - used;
}

void ResourceInventorySystem::place(Resource& item, int x, int y, int z) {
    inventory[static_cast<size_t>(cellIndex(x, y, z))].reset(&item);
    Transform& t = item.transform();
    Transform* container = resourceContainer ? resourceContainer.get() : &transform();
    Vec3 local{resourceSize.x * x, resourceSize.y * y, resourceSize.z * z};
    // An item being rearranged may still be moving to its former cell, and that tween would
    // compete with the new one.
    Tweens::Kill(&t);
    t.SetParent(container, true);
    DOLocalRotate(t, Vec3{}, kPlaceDuration);
    // The item may be destroyed before the tween completes, so the callback tests a Ref and copies
    // the flag rather than touching this inventory.
    Ref<Resource> ref(&item);
    bool hide = hideInventory;
    DOLocalMove(t, local, kPlaceDuration).OnComplete([ref, hide] {
        if (ref && hide) ref->gameObject().SetActive(false);
    });
}

bool ResourceInventorySystem::AddToInventory(Resource* item) {
    if (!item || inventory.empty()) return false;
    // z runs fastest: a 2 x 1 x 3 grid fills (0,0,0), (0,0,1), (0,0,2), then (1,0,0).
    for (int x = 0; x < inventorySize.x; ++x)
        for (int y = 0; y < inventorySize.y; ++y)
            for (int z = 0; z < inventorySize.z; ++z)
                if (!inventory[static_cast<size_t>(cellIndex(x, y, z))]) {
                    place(*item, x, y, z);
                    return true;
                }
    return false;
}

int32_t ResourceInventorySystem::GetAmount(const ResourceConfigPtr& type) const {
    int32_t n = 0;
    for (auto& c : inventory)
        if (c && sameName(c->Config(), type)) ++n;
    return n;
}

std::vector<Resource*> ResourceInventorySystem::GetAll() const {
    std::vector<Resource*> out;
    for (auto& c : inventory)
        if (c) out.push_back(c.get());
    return out;
}

void ResourceInventorySystem::ResetInventory(bool) {
    for (auto& c : inventory) c.reset();
}

void ResourceInventorySystem::RearrangeInventory() {
    std::vector<Resource*> items = GetAll();
    // The items were gathered in cell order, so adding them again closes gaps without reordering:
    // A, empty, C becomes A, C, empty.
    ResetInventory(false);
    for (Resource* r : items) AddToInventory(r);
}

Resource* ResourceInventorySystem::RelocateResource(const ResourceConfigPtr& type, InventoryBase* target, bool rearrange) {
    Resource* moved = nullptr;
    for (size_t i = inventory.size(); i-- > 0;) {
        Resource* r = inventory[i].get();
        if (!r || !sameName(r->Config(), type)) continue;
        // The target must accept the item before its cell is cleared, so a refusal leaves it here.
        // With no target the item is simply taken out and returned to the caller.
        if (target && !target->AddToInventory(r)) continue;
        inventory[i].reset();
        moved = r;
        break;
    }
    if (rearrange) RearrangeInventory();
    return moved;
}
