/*
 * Finds a station's drop zone and visualizer at start and forwards their events to virtual hooks,
 * which derived classes override to animate their own props.
 */
#include "mall/props/PropAnims.h"

#include "items/DropZone.h"
#include "items/InventoryVisualizer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool propAnimsRegistered = RegisterComponent<PropAnims, Component>("PropAnims");
}

void PropAnims::Start() {
    Transform* parent = transform().parent();
    // Without a parent, the search starts from this object itself.
    GameObject& station = parent ? parent->gameObject() : gameObject();
    _ownerInventory.reset(station.GetComponentInChildren<InventoryVisualizer>(true));
    _ownerDropZone.reset(station.GetComponentInChildren<DropZone>(true));
    if (DropZone* zone = _ownerDropZone.get()) {
        Listen(zone->CustomerArrived, [this](Component* customer) { OnCustomerArrived(customer); });
        Listen(zone->CustomerLeft, [this] { OnCustomerLeft(); });
    }
    if (InventoryVisualizer* visualizer = _ownerInventory.get()) {
        Listen(visualizer->ItemAddAnimFinished, [this](Prop* prop) { OnItemPlaced(prop); });
        Listen(visualizer->ItemRemoved, [this](Prop* prop, int count) { OnItemConsumed(prop, count); });
        // Runs only when a visualizer was found, after the subscriptions are in place; a drop zone
        // is not required.
        StartInternal();
    }
}

bool PropAnims::ZoneHasCustomer() const {
    const DropZone* zone = _ownerDropZone.get();
    // A station without a drop zone counts as having no customer.
    return zone && zone->HasCustomer();
}
