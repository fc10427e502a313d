#pragma once
// The item-flow demo's customers, reduced to what the zones need: the table orders again a moment after
// it is served, and the shelf sells one unit now and then so there is always room to refill.
#include "items/ResourceConfig.h"
#include "platform/runtime/Component.h"

class DropZone;
class StaticInventory;

class DemoOrders : public engine::Component {
public:
    void Start() override;

    engine::Ref<DropZone> _table;
    ResourceConfigPtr _order;
    int _orderAmount = 2;
    float _eatTime = 1.5f;
    engine::Ref<StaticInventory> _shelfStock;
    float _sellInterval = 3.f;

    int servedOrders = 0;
    int sold = 0;

private:
    engine::Routine sell();
    void order();
};
