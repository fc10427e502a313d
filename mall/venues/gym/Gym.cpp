/*
 * Adapts the restaurant flow to workout stations. Set-up adds the water shelves and their drop
 * zones to the lists, CheckDropZone decides what counts as a free station, and both the pick and
 * the customer limit rest on that test. Customers wanting water are led to a shelf by distance and
 * stock.
 */
#include "mall/venues/gym/Gym.h"

#include <algorithm>

#include "core/utils/Vec3Ext.h"
#include "items/CapacityIndicator.h"
#include "items/ResourceDispenser.h"
#include "items/Shelf.h"
#include "items/StaticInventory.h"
#include "mall/venues/gym/GymTally.h"
#include "mall/venues/gym/WorkoutZone.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool gymRegistered = RegisterComponent<Gym, Restaurant>(
    "Gym", [](auto& t) { t.field("priceResource", &Gym::priceResource); });
}  // namespace

void Gym::Awake() {
    Restaurant::Awake();
    GymTally::Get();  // publishes its summary values with the first gym
}

// The guard stands before the base call, so a gym already set up does not go through its shelves
// again.
void Gym::SetupShop() {
    if (_setup) return;
    Restaurant::SetupShop();
    for (Shelf* shelf : GetComponentsInChildren<Shelf>(true)) {
        const bool listed = std::ranges::any_of(_shelves, [shelf](const Ref<Shelf>& r) { return r.get() == shelf; });
        if (listed) continue;
        _shelves.emplace_back(shelf);
        if (CapacityIndicator* label = shelf->Indicator()) label->SetInventory(shelf->Inventory(), shelf->Resource());
        ResourceDispenser* dispenser = shelf->Dispenser();
        auto* zone = dispenser ? dynamic_cast<DropZone*>(dispenser->InteractionLocation()) : nullptr;
        // A shelf's interaction zone joins _dropPoints, but PickDropZone still passes it over
        // unless it is a WorkoutZone.
        if (zone && std::ranges::none_of(_dropPoints, [zone](const Ref<DropZone>& r) { return r.get() == zone; }))
            _dropPoints.emplace_back(zone);
    }
}

// The cast gives null for a null zone, so Reserved is never called on one.
bool Gym::CheckDropZone(DropZone* zone) { return dynamic_cast<WorkoutZone*>(zone) && !zone->Reserved(); }

DropZone* Gym::PickDropZone(bool) {
    for (const Ref<DropZone>& zone : _dropPoints)
        if (CheckDropZone(zone.get())) return zone.get();
    return nullptr;
}

// Counts the stations free right now, not all of them: three stations with one reserved give 2.
int Gym::MaxCustomerCount() {
    return static_cast<int>(std::ranges::count_if(_dropPoints, [this](const Ref<DropZone>& z) { return CheckDropZone(z.get()); }));
}

// Left empty so that the restaurant's own step does not run for a gym; the same goes for
// PreCustomerAssign.
void Gym::CustomerArrivalCallback(DropZone*, const ResourceConfigPtr&, CustomerController*) {}

void Gym::PreCustomerAssign(DropZone*, const ResourceConfigPtr&, bool) {}

// With an empty shelf 2 away and a stocked one 5 away, the stocked one is returned; if both are
// empty, the nearer one is, so a result does not prove there is stock.
Shelf* Gym::GetClosestOrFullWaterShelf(Vec3 point) const {
    std::vector<Shelf*> shelves;
    for (const Ref<Shelf>& r : _shelves)
        if (r) shelves.push_back(r.get());
    if (shelves.empty()) return nullptr;
    // Squared distance sorts the same as distance, and the stable sort keeps list order for ties.
    std::ranges::stable_sort(shelves, {}, [point](Shelf* s) { return Vec3Ext::SqrDistanceXZ(s->transform().position(), point); });
    for (Shelf* shelf : shelves) {
        StaticInventory* stock = shelf->Inventory();
        if (stock && shelf->Resource() && stock->GetAmount(shelf->Resource()) >= 1) return shelf;
    }
    return shelves.front();
}
