/*
 * Runs one coroutine that waits for room in the grid, creates an item, raises it for the
 * production time and then adds it to the grid. The next item is not begun until the current one
 * has been handed over or lost.
 */
#include "items/ResourceProducer.h"

#include "items/Resource.h"
#include "items/ResourceInventorySystem.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool resourceProducerRegistered = RegisterComponent<ResourceProducer, Component>("ResourceProducer", [](auto& t) {
    t.field("_inventory", &ResourceProducer::_inventory);
    t.field("_resource", &ResourceProducer::_resource);
    t.field("_productionPoint", &ResourceProducer::_productionPoint);
    t.field("_productionTime", &ResourceProducer::_productionTime);
});
}  // namespace

void ResourceProducer::Start() { StartRoutine(produce()); }

Routine ResourceProducer::produce() {
    while (true) {
        co_await WaitUntil([this] { return _inventory && _inventory->GridReady() && _inventory->AvailableSpace() > 0; });
        Transform* at = _productionPoint ? _productionPoint.get() : &transform();
        Resource* item = Resource::Create(_resource, at->position(), at->rotation() * Quat::Euler(180, 0, 0));
        // A failed creation ends production, since only Start launches the routine.
        if (!item) co_return;
        item->isPicked = true;
        Ref<Resource> ref(item);
        DOMoveY(item->transform(), 1.f, _productionTime);
        co_await WaitForSeconds(_productionTime);
        // The item can be destroyed during the wait; the loop then starts over.
        if (!ref) continue;
        // The rise must stop before the inventory starts its own move.
        Tweens::Kill(&ref->transform());
        if (_inventory) _inventory->AddToInventory(ref.get());
    }
}
