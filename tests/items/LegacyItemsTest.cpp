/*
 * Exercises the grid inventory that keeps whole Resource components in cells, and the producer and
 * converter that fill and drain such grids. The fixture makes grids and loose items inside an
 * ItemWorld; a grid needs one world step before it can be used, which MakeGrid takes care of.
 * Tests then add or relocate items, step time for moves and production, and read back amounts or
 * single cells.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ItemTestSupport.h"
#include "items/Resource.h"
#include "items/ResourceInventorySystem.h"

using namespace engine;
using namespace itemtest;

namespace {

class LegacyItemsTest : public ::testing::Test {
protected:
    ResourceInventorySystem* MakeGrid(int x, int y, int z) {
        auto grid = w.world.CreateObject("Grid")->AddComponent<ResourceInventorySystem>();
        // Both sizes go in before the step below, because the grid is built from them there.
        grid->inventorySize = {x, y, z};
        grid->resourceSize = {1, 0.5f, 2};
        w.Step(0.02f);  // the grid is made at start
        return grid;
    }
    Resource* MakeItem(const ResourceConfigPtr& type) {
        auto r = w.world.CreateObject("Item")->AddComponent<Resource>();
        r->config = type;
        return r;
    }

    // Must stay above A and B: members are initialized in declaration order, and both types are
    // made through w.
    ItemWorld w;
    ResourceConfigPtr A = w.MakeType("A");
    ResourceConfigPtr B = w.MakeType("B");
};

TEST_F(LegacyItemsTest, GridFillsZInnermostThenYThenX) {
    // 2 x 1 x 2 gives four cells, so the fifth item below is refused.
    ResourceInventorySystem* grid = MakeGrid(2, 1, 2);
    EXPECT_EQ(grid->Capacity(), 4);
    std::vector<Resource*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(MakeItem(A));
        ASSERT_TRUE(grid->AddToInventory(items.back()));
    }
    EXPECT_FALSE(grid->AddToInventory(MakeItem(A)));
    EXPECT_EQ(grid->AvailableSpace(), 0);
    EXPECT_EQ(grid->inventory[grid->cellIndex(0, 0, 0)].get(), items[0]);
    EXPECT_EQ(grid->inventory[grid->cellIndex(0, 0, 1)].get(), items[1]);
    EXPECT_EQ(grid->inventory[grid->cellIndex(1, 0, 0)].get(), items[2]);
    EXPECT_EQ(grid->inventory[grid->cellIndex(1, 0, 1)].get(), items[3]);
    w.Step(0.1f, 5);  // moved into place over 0.3 s
    // Cell (1, 0, 1) times the resource size (1, 0.5, 2) gives the local position (1, 0, 2).
    EXPECT_EQ(items[3]->transform().localPosition(), (Vec3{1, 0, 2}));
    EXPECT_EQ(items[3]->transform().parent(), &grid->transform());
}

TEST_F(LegacyItemsTest, ItemsCountTogetherByName) {
    ResourceInventorySystem* grid = MakeGrid(1, 1, 3);
    // A separate config object that shares nothing with A but its name, so comparing pointers
    // would count one item instead of two.
    auto twin = std::make_shared<ResourceConfig>();
    twin->resourceName = "A";
    grid->AddToInventory(MakeItem(A));
    grid->AddToInventory(MakeItem(twin));
    grid->AddToInventory(MakeItem(B));
    EXPECT_EQ(grid->GetAmount(A), 2);
    EXPECT_EQ(grid->GetAmount(twin), 2);
    EXPECT_EQ(grid->GetAmount(B), 1);
}

TEST_F(LegacyItemsTest, RelocatingTakesFromTheLastCellAndClosesUp) {
    ResourceInventorySystem* grid = MakeGrid(1, 1, 3);
    Resource* a1 = MakeItem(A);
    Resource* b = MakeItem(B);
    Resource* a2 = MakeItem(A);
    for (Resource* r : {a1, b, a2}) grid->AddToInventory(r);

    // With no target grid the item is simply handed back. It leaves the middle cell, so a2 moves
    // down from cell 2 to cell 1.
    EXPECT_EQ(grid->RelocateResource(B, nullptr, true), b);
    EXPECT_EQ(grid->GetAll(), (std::vector<Resource*>{a1, a2}));
    EXPECT_EQ(grid->inventory[1].get(), a2);

    ResourceInventorySystem* other = MakeGrid(1, 1, 1);
    // Both a1 and a2 match; a2 sits in the later cell and is the one that goes.
    EXPECT_EQ(grid->RelocateResource(A, other, true), a2);
    EXPECT_EQ(other->GetAll(), (std::vector<Resource*>{a2}));
    // Room is checked before anything is taken, so a1 is still in its cell after the refusal.
    EXPECT_EQ(grid->RelocateResource(A, other, true), nullptr);  // the target is full
    EXPECT_EQ(grid->GetAll(), (std::vector<Resource*>{a1}));
}

TEST_F(LegacyItemsTest, UnitOperationsAreNotOffered) {
    ResourceInventorySystem* grid = MakeGrid(1, 1, 1);
    EXPECT_THROW(grid->AddResource(nullptr, A, 1), NotImplementedError);
    EXPECT_THROW(grid->HasAmount(A, 1), NotImplementedError);
    EXPECT_THROW(grid->SetCapacity(A, 1), NotImplementedError);
}

}  // namespace

#include "items/Building.h"
#include "items/ResourceProducer.h"

namespace {

TEST_F(LegacyItemsTest, ProducerFillsItsGridOneItemPerProductionTime) {
    ResourceInventorySystem* grid = MakeGrid(1, 1, 2);
    auto producer = w.world.CreateObject("Oven")->AddComponent<ResourceProducer>();
    producer->_inventory.reset(grid);
    producer->_resource = A;
    producer->_productionTime = 0.3f;
    w.Step(0.1f, 2);
    EXPECT_EQ(grid->GetAmount(A), 0);  // the first one is still rising
    w.Step(0.1f, 3);
    EXPECT_EQ(grid->GetAmount(A), 1);
    // Another 2 s would be time for six more items at 0.3 s each, but the grid has two cells.
    w.Step(0.1f, 20);
    EXPECT_EQ(grid->GetAmount(A), 2);
    EXPECT_TRUE(grid->GetAll()[0]->IsPicked());
    EXPECT_EQ(w.world.FindObjectsOfType<Resource>().size(), 2u);  // nothing made without room
}

TEST_F(LegacyItemsTest, ConverterTurnsInputItemsIntoOutputItems) {
    ResourceInventorySystem* in = MakeGrid(1, 1, 2);
    ResourceInventorySystem* out = MakeGrid(1, 1, 2);
    in->AddToInventory(MakeItem(A));
    auto converter = w.world.CreateObject("Press")->AddComponent<ResourceConverter>();
    converter->InputInventory(in);
    converter->OutputInventory(out);
    converter->Input(A);
    converter->Output(B);
    converter->_conversionDuration = 1.2f;
    // After 0.3 s of a 1.2 s conversion the input has already been taken and no output is due yet.
    w.Step(0.1f, 3);
    EXPECT_TRUE(converter->IsWorking());
    EXPECT_EQ(in->GetAmount(A), 0);
    w.Step(0.1f, 20);
    EXPECT_EQ(out->GetAmount(B), 1);
    EXPECT_FALSE(converter->IsWorking());  // nothing left to convert
}

}  // namespace
