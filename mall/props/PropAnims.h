#pragma once
// Decorative behaviour of the furniture customers use, placed beside a station: it follows the
// station's drop zone (customer arrived or left) and its visualizer (item placed, item consumed) and
// acts on the props and objects authored with it. The base does nothing on any hook.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class DropZone;
class InventoryVisualizer;
class Prop;

class PropAnims : public engine::Component {
public:
    engine::Ref<InventoryVisualizer> _ownerInventory;
    engine::Ref<DropZone> _ownerDropZone;

    virtual void OnCustomerLeft() {}
    virtual void OnCustomerArrived(engine::Component* /*customer*/) {}
    virtual void StartInternal() {}
    virtual void OnItemConsumed(Prop* /*prop*/, int /*itemCount*/) {}
    virtual void OnItemPlaced(Prop* /*prop*/) {}

    // Finds the station's visualizer and drop zone among the children of this object's parent.
    void Start() override;

protected:
    bool ZoneHasCustomer() const;
};
