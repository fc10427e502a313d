/*
 * Runs a venue where each table serves one order at a time, from the customer's creation to the
 * freeing of the table. CreateCustomer picks a table and a resource, records the order and hands
 * the customer two callbacks, one for arrival and one for finishing. _orders is the shared record
 * of taken tables, and _vipCount with _countedVips limits the VIPs that VipTimer sends in.
 * Subclasses change the table choice and the arrival and finish hooks, while OnCustomerFinished
 * keeps the common cleanup in a fixed order.
 */
#include "mall/venues/Restaurant.h"

#include <algorithm>
#include <cmath>

#include "characters/customers/CustomerController.h"
#include "core/gamemanager/GameManager.h"
#include "items/ResourceDeposit.h"
#include "mall/venues/VenueTally.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

const bool restaurantRegistered = RegisterComponent<Restaurant, Shop>("Restaurant", [](auto& t) {
    t.field("_maxVipPerTable", &Restaurant::_maxVipPerTable);
    t.field("_minVipInterval", &Restaurant::_minVipInterval);
    t.field("_maxVipInterval", &Restaurant::_maxVipInterval);
    t.field("_rapidVipChance", &Restaurant::_rapidVipChance);
});

bool RestaurantVipDayActive() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsVIPDayActive();
}

}  // namespace

int Restaurant::MaxVipCount() const {
    // Rounded up, so a small share still allows one VIP: 0.25 per table with 5 tables is 1.25 and
    // gives 2.
    return static_cast<int>(std::ceil(_maxVipPerTable * static_cast<float>(_dropPoints.size())));
}

void Restaurant::Start() {
    if (_createJobs) _vipRoutine = StartRoutine(VipTimer());
}

void Restaurant::SetupShop() {
    if (_setup) return;
    Shop::SetupShop();
    // The summary may be asked for after the venue is gone; the callbacks then return an empty
    // text.
    Ref<Restaurant> self(this);
    world().SetSummaryValue("venues." + _id + ".tables", [self] {
        return self ? Format::ToText(static_cast<int>(self->DropPoints().size())) : std::string();
    });
    world().SetSummaryValue("venues." + _id + ".vipCount",
                            [self] { return self ? Format::ToText(self->VipCount()) : std::string(); });
}

// Loops for as long as the routine lives. Each path through the loop waits at least a frame,
// without which a full or paused venue would hang the game. When no table is free, the VIP is
// tried again every frame instead of drawing a new wait.
Routine Restaurant::VipTimer() {
    while (true) {
        if (_vipCount >= MaxVipCount()) {
            co_await NextFrame();
            continue;
        }
        float wait = Random::Range(_minVipInterval, _maxVipInterval);
        // A lucky draw halves the wait, so it can fall below _minVipInterval: 15 seconds become
        // 7.5.
        if (Random::valueBelowOne() < _rapidVipChance) wait *= 0.5f;
        co_await WaitForSeconds(wait);
        // Tested after the wait, so a pause begun meanwhile counts. The elapsed wait is lost, and
        // a new one is drawn.
        if (_customerCreationPaused) {
            co_await NextFrame();
            continue;
        }
        while (!CreateCustomer(true)) co_await NextFrame();
        co_await NextFrame();
    }
}

int Restaurant::MaxCustomerCount() {
    int n = 0;
    for (const Ref<DropZone>& zone : _dropPoints)
        if (zone && CheckDropZone(zone.get())) ++n;
    return n;
}

// Ignores the VIP flag, as any table serves both kinds here; ConcertHall overrides this to tell
// them apart.
DropZone* Restaurant::PickDropZone(bool /*vip*/) {
    for (const Ref<DropZone>& zone : _dropPoints)
        if (zone && !zone->Reserved() && !HasOrder(zone.get())) return zone.get();
    return nullptr;
}

bool Restaurant::CheckDropZone(DropZone* zone) { return zone && !zone->Reserved() && !HasOrder(zone); }

ResourceConfigPtr Restaurant::GetNextResource(DropZone* zone) {
    // A resource forced by the table wins, even if it is not among the available ones.
    if (zone && zone->ForceResourceRequirement()) return zone->ForceResourceRequirement();
    if (_availableResources.empty()) return nullptr;
    std::vector<ResourceConfigPtr> candidates;
    for (const ResourceConfigPtr& kind : _availableResources) {
        const bool ordered = std::any_of(_orders.begin(), _orders.end(), [&](const auto& o) { return o.second == kind; });
        if (!ordered) candidates.push_back(kind);
    }
    // Repeats are allowed while the free tables could still cover every kind. With 3 kinds and 4
    // tables, one order leaves 3 free and any kind may come; two orders leave 2, and only kinds
    // not yet ordered are drawn. If all are ordered, the full list is used again.
    const int free = static_cast<int>(_dropPoints.size()) - static_cast<int>(_orders.size());
    const std::vector<ResourceConfigPtr>& pool =
        free >= static_cast<int>(_availableResources.size()) || candidates.empty() ? _availableResources : candidates;
    return pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
}

// On a VIP day ordinary customers enter as VIPs and are counted, so _vipCount can pass
// MaxVipCount, and VipTimer then holds back until it drops.
AIControllerBase* Restaurant::CreateCustomer(bool vip) { return CreateCustomer(vip || RestaurantVipDayActive(), nullptr); }

// Takes the VIP flag as given; a VIP day does not change it on this path.
CustomerController* Restaurant::AddCustomer(bool vip, const ResourceConfigPtr& forceResource) {
    CustomerController* customer = CreateCustomer(vip, forceResource);
    if (customer) _customers.emplace_back(customer);
    return customer;
}

CustomerController* Restaurant::CreateCustomer(bool vip, const ResourceConfigPtr& forceResource) {
    DropZone* zone = PickDropZone(vip);
    // Table and resource are settled before anything is spawned, so a failed attempt leaves
    // nothing behind and VipTimer can repeat it freely.
    if (!zone || !CheckDropZone(zone)) return nullptr;
    const ResourceConfigPtr kind = forceResource ? forceResource : GetNextResource(zone);
    if (!kind) return nullptr;  // nothing to order yet
    CustomerController* customer = SpawnCustomer<CustomerController>("customer controller");
    if (!customer) return nullptr;
    if (vip) {
        customer->SetVIP(true);
        ++_vipCount;
        // Remembers who was counted, so that ReleaseVip lowers the count for this customer only.
        _countedVips.insert(customer);
    }
    // Recorded before the customer is sent off, so no second customer is given the same table
    // while the first is on the way.
    PreCustomerAssign(zone, kind, vip);

    // The callbacks run much later, when venue, table or customer may be gone; each reference is
    // tested before use.
    Ref<Restaurant> self(this);
    Ref<DropZone> zoneRef(zone);
    Ref<CustomerController> customerRef(customer);
    customer->AssignDropZone(
        this, zone,
        [self, zoneRef, kind, customerRef] {
            Restaurant* venue = self.get();
            DropZone* z = zoneRef.get();
            if (!venue || !z) return;
            // The table asks for the resource only once the customer has arrived, although the
            // order has been held since creation.
            z->AddJob(kind, 1);
            z->ActivateIndicator();
            venue->CustomerArrivalCallback(z, kind, customerRef.get());
        },
        [self, zoneRef, kind, customerRef] {
            if (Restaurant* venue = self.get()) venue->OnCustomerFinished(zoneRef, kind, customerRef);
        });
    return customer;
}

void Restaurant::OnCustomerFinished(Ref<DropZone> zoneRef, ResourceConfigPtr kind, Ref<CustomerController> customerRef) {
    DropZone* zone = zoneRef.get();
    CustomerController* customer = customerRef.get();
    // The reservation ends here, but the order still marks the table as taken until the finish
    // hook, or a later step in a subclass, drops it.
    if (zone) zone->ToggleReserve(false);
    ReleaseVip(customer);
    if (customer) {
        Ref<Restaurant> self(this);
        // Disposal waits for the end of the walk out, so the customer stays valid for the hook
        // called below.
        customer->LeaveShop(_customerSpawnPoint.get(), [self, customerRef] {
            if (Restaurant* venue = self.get(); venue && customerRef) venue->DisposeCustomer(customerRef.get());
        });
    }
    CustomerFinishCallback(zone, kind, customer);
}

// The pointer serves only as a key. Once erased, a second release of the same customer changes
// nothing.
void Restaurant::ReleaseVip(const AIControllerBase* customer) {
    // Only a VIP this venue counted lowers the count (a VIP day turns customers VIP uncounted).
    if (customer && _countedVips.erase(customer) > 0) _vipCount = std::max(0, _vipCount - 1);
}

void Restaurant::PreCustomerAssign(DropZone* zone, const ResourceConfigPtr& kind, bool isVip) {
    if (!zone) return;
    _orders[zone] = kind;
    if (isVip)
        if (ResourceDeposit* deposit = zone->Deposit()) deposit->ToggleVipReserve(true);
}

void Restaurant::CustomerArrivalCallback(DropZone*, const ResourceConfigPtr&, CustomerController* customer) {
    // The table's VIP marker shows instead of the customer's badge.
    if (customer) customer->ToggleVipParticleAndIndicator(false);
}

// Clears the requirements and drops the order together, so the table can take its next customer at
// once.
void Restaurant::CustomerFinishCallback(DropZone* zone, const ResourceConfigPtr&, CustomerController*) {
    if (!zone) return;
    zone->ResetRequirements(true);
    DropOrder(zone);
}
