// The item-flow demo scene, run as the headless build runs it.
#include <gtest/gtest.h>

#include "items/DynamicInventory.h"
#include "items/StaticInventory.h"
#include "items/demo/DemoOrders.h"
#include "items/demo/ItemsDemoHost.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

TEST(ItemsDemoTest, CarrierServesTheTableAndStocksTheShelf) {
    // Created before the world so that errors logged while the scene loads are caught by the check
    // at the end.
    LogCapture log;
    World world;
    ASSERT_NE(world.scenes().LoadSceneNow("ItemsDemo"), nullptr);
    auto orders = world.FindObjectOfType<DemoOrders>();
    auto host = world.FindObjectOfType<ItemsDemoHost>();
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(host, nullptr);
    int maxShelf = 0;
    // 60 * 40 = 2400 steps of 1/60 s, which is 40 simulated seconds.
    for (int i = 0; i < 60 * 40; ++i) {
        world.Step(1.f / 60.f);
        // The peak is kept because stock that arrives may be gone again by the last frame;
        // _shelfStock is tested each frame since it may be unset.
        if (orders->_shelfStock) maxShelf = std::max(maxShelf, orders->_shelfStock->GetAmount(orders->_order));
    }
    EXPECT_GE(orders->servedOrders, 2);
    EXPECT_GT(maxShelf, 0);
    EXPECT_GT(host->served, 4);
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    auto summary = world.SummaryValues();
    EXPECT_EQ(summary["items.orders"], std::to_string(orders->servedOrders));
}

}  // namespace
