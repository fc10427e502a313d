/*
 * Runs two independent cycles. The table gets an order, and when its jobs are done it waits
 * _eatTime, clears the requirements and orders again. The shelf's routine tries to sell one unit
 * per interval for as long as it runs.
 */
#include "items/demo/DemoOrders.h"

#include "items/DropZone.h"
#include "items/InventoryVisualizer.h"
#include "items/Prop.h"
#include "items/StaticInventory.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool demoOrdersRegistered = RegisterComponent<DemoOrders, Component>("DemoOrders", [](auto& t) {
    t.field("_table", &DemoOrders::_table);
    t.field("_order", &DemoOrders::_order);
    t.field("_orderAmount", &DemoOrders::_orderAmount, engine::FieldRange{0, 10000});
    t.field("_eatTime", &DemoOrders::_eatTime);
    t.field("_shelfStock", &DemoOrders::_shelfStock);
    t.field("_sellInterval", &DemoOrders::_sellInterval);
});
}  // namespace

void DemoOrders::Start() {
    // The callbacks can outlive this component, so each holds a checked reference and answers an
    // empty text once it is gone.
    Ref<DemoOrders> self(this);
    world().SetSummaryValue("items.orders", [self] { return self ? std::to_string(self->servedOrders) : ""; });
    world().SetSummaryValue("items.sold", [self] { return self ? std::to_string(self->sold) : ""; });
    if (_table) {
        Listen(_table->RequirementsSatisfied, [this](DropZone*, ResourceConfigPtr) {
            // While the table still has jobs the event is ignored, so an order counts as served
            // only when none is left.
            if (_table->HasJobs()) return;
            ++servedOrders;
            Invoke(_eatTime, [this] {
                if (!_table) return;
                _table->ResetRequirements(true);
                order();
            });
        });
        order();
    }
    if (_shelfStock) StartRoutine(sell());
}

void DemoOrders::order() {
    if (!_table || !_order) return;
    _table->AddJob(_order, _orderAmount);
    _table->ActivateIndicator();
}

Routine DemoOrders::sell() {
    while (true) {
        // Waiting comes first so that the continue below cannot loop forever without giving
        // control back.
        co_await WaitForSeconds(_sellInterval);
        if (!_shelfStock || !_order) continue;
        // A customer takes the newest unit and its prop.
        if (_shelfStock->ReduceResource(_order, 1)) {
            ++sold;
            // ReduceResource deals in counts, so the matching prop is taken out of the visualizer
            // here; null means there is none to release.
            if (auto viz = _shelfStock->GetComponent<InventoryVisualizer>())
                if (Prop* p = viz->RemoveItem(_order, nullptr, false, false)) p->Release();
        }
    }
}
