/*
 * Declares an inventory whose state is one flat vector of item references, addressed by three
 * coordinates through a single index formula. The vector is built from inventorySize when Start
 * runs, and the loops and the formula keep reading inventorySize afterwards, so the size must not
 * change once the grid exists.
 */
#pragma once
// The older grid inventory: physical items in a three-dimensional grid of cells, matched by item name.
// Only the grid operations are offered; the unit operations of the current item flow are not.
#include <vector>

#include "items/InventoryBase.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Transform.h"

// The registered range of 0 to 100 per axis limits an authored grid to 1,000,000 cells.
struct GridSize {
    int x = 0, y = 0, z = 0;
};

class ResourceInventorySystem : public InventoryBase {
public:
    void Start() override;

    // Computed from the configured size, so it gives the full figure even before Start, while
    // AvailableSpace still returns 0.
    int32_t Capacity() const override { return inventorySize.x * inventorySize.y * inventorySize.z; }
    int32_t AvailableSpace() const override;
    bool AddToInventory(Resource* item) override;
    int32_t GetAmount(const ResourceConfigPtr& type) const override;
    void ResetInventory(bool hard) override;
    // The base-class form packs the grid after removal; pass false to the other overload to leave
    // the gap.
    Resource* RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) override {
        return RelocateResource(type, target, true);
    }
    Resource* RelocateResource(const ResourceConfigPtr& type, InventoryBase* target, bool rearrange);
    std::vector<Resource*> GetAll() const;
    void RearrangeInventory();
    bool GridReady() const { return !inventory.empty(); }

    // A ResourceRelocator with this inventory as its source calls TransferResource and so ends in
    // the exception.
    bool HasAmount(const ResourceConfigPtr&, int32_t) const override { throw NotImplementedError("ResourceInventorySystem::HasAmount"); }
    int32_t GetCapacity(const ResourceConfigPtr&) const override { throw NotImplementedError("ResourceInventorySystem::GetCapacity"); }
    void SetAmount(const ResourceConfigPtr&, int32_t) override { throw NotImplementedError("ResourceInventorySystem::SetAmount"); }
    void SetCapacity(const ResourceConfigPtr&, int32_t) override { throw NotImplementedError("ResourceInventorySystem::SetCapacity"); }
    bool AddResource(InventoryBase*, const ResourceConfigPtr&, int32_t) override { throw NotImplementedError("ResourceInventorySystem::AddResource"); }
    bool ReduceResource(const ResourceConfigPtr&, int32_t) override { throw NotImplementedError("ResourceInventorySystem::ReduceResource"); }
    bool TransferResource(const ResourceConfigPtr&, int32_t, InventoryBase*) override { throw NotImplementedError("ResourceInventorySystem::TransferResource"); }
    void WhitelistResources(const std::vector<ResourceConfigPtr>&) override { throw NotImplementedError("ResourceInventorySystem::WhitelistResources"); }
    void ClearWhitelist() override { throw NotImplementedError("ResourceInventorySystem::ClearWhitelist"); }
    bool IsResourceWhitelisted(const ResourceConfigPtr&) const override { throw NotImplementedError("ResourceInventorySystem::IsResourceWhitelisted"); }

    // Distance between neighbouring cells in the container's local space: with y at 0.5, cell (0,
    // 2, 0) sits at height 1.
    engine::Vec3 resourceSize{1, 1, 1};
    // When unset, items are parented to this component's own transform.
    engine::Ref<engine::Transform> resourceContainer;
    GridSize inventorySize{1, 1, 1};
    bool hideInventory = false;
    // Cells indexed (x, y, z), flattened x outermost and z innermost.
    std::vector<engine::Ref<Resource>> inventory;

    // In a (2, 3, 4) grid, cell (1, 2, 3) is (1 * 3 + 2) * 4 + 3 = 23, the last of 24. Nothing is
    // range-checked, so callers must keep each coordinate below its size.
    int cellIndex(int x, int y, int z) const { return (x * inventorySize.y + y) * inventorySize.z + z; }

private:
    void createGrid();
    void place(Resource& item, int x, int y, int z);
};
