/*
 * Manages a self-service shop: it collects shelves and registers as buildings appear, caps and
 * spawns shoppers, and picks a shelf or register for them. CheckConstructionSites and
 * CheckConstructedBuilding feed _cashRegisters, the latter also _shelves, and both skip what is
 * already listed. GetCashRegister reads the register list, while GetShelfForResource goes through
 * the drop zones instead of _shelves.
 */
#include "mall/venues/market/Market.h"

#include <algorithm>

#include "characters/customers/MarketCustomerController.h"
#include "core/gamemanager/GameManager.h"
#include "items/CapacityIndicator.h"
#include "items/DropZone.h"
#include "items/ResourceDeposit.h"
#include "items/ResourceDispenser.h"
#include "items/Shelf.h"
#include "items/StaticInventory.h"
#include "mall/venues/VenueTally.h"
#include "mall/venues/market/CashRegister.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

const bool marketRegistered = RegisterComponent<Market, Shop>("Market", [](auto& t) {
    t.field("_minVipInterval", &Market::_minVipInterval);
    t.field("_maxVipInterval", &Market::_maxVipInterval);
    t.field("_rapidVipChance", &Market::_rapidVipChance);
});

constexpr int kCustomersPerKind = 3;
// A randomized fill leaves a shelf at most half full.
constexpr float kRandomFillMax = 0.5f;

template <class T>
bool Listed(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; });
}

// Counts what the shelf's dispenser can hand out; a shelf without a dispenser or inventory counts
// as 0.
int StockOf(const Shelf& shelf, const ResourceConfigPtr& kind) {
    ResourceDispenser* dispenser = shelf.Dispenser();
    InventoryBase* stock = dispenser ? dispenser->Inventory() : nullptr;
    return stock ? stock->GetAmount(kind) : 0;
}

}  // namespace

void Market::Start() { _vipRoutine = StartRoutine(UncappedVipTimer(_minVipInterval, _maxVipInterval, _rapidVipChance)); }

void Market::FillAllShelves(bool randomize) {
    // Walks a copy of the list, so the loop stays valid even if filling a shelf leads to a change
    // of _shelves.
    for (const Ref<Shelf>& r : std::vector<Ref<Shelf>>(_shelves))
        if (ResourceDeposit* deposit = r ? r->Deposit() : nullptr)
            deposit->FillInventory(randomize ? Random::Range(0.f, kRandomFillMax) : 1.f);
}

// With 4 available kinds the cap is 12, or 24 during a rush. When the rush ends the cap drops at
// once, but shoppers already inside stay; CreateCustomer just refuses new ones until the count
// falls below it.
int Market::MaxCustomerCount() {
    const int cap = static_cast<int>(_availableResources.size()) * kCustomersPerKind;
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsCustomerRushActive() ? cap * 2 : cap;
}

void Market::CheckConstructionSites(Transform& parent) {
    Shop::CheckConstructionSites(parent);
    for (CashRegister* reg : parent.gameObject().GetComponentsInChildren<CashRegister>(true))
        if (!Listed(_cashRegisters, reg)) ListRegister(*reg);
}

// Must run once per register, because Setup empties the queue. That is why both callers check
// Listed first.
void Market::ListRegister(CashRegister& reg) {
    reg.Setup(this);
    _cashRegisters.emplace_back(&reg);
}

void Market::CheckConstructedBuilding(GameObject* building, bool inPlayTime) {
    Shop::CheckConstructedBuilding(building, inPlayTime);
    if (!building) return;
    for (CashRegister* reg : building->GetComponentsInChildren<CashRegister>(true))
        if (!Listed(_cashRegisters, reg)) ListRegister(*reg);
    for (Shelf* shelf : building->GetComponentsInChildren<Shelf>(true)) {
        if (Listed(_shelves, shelf)) continue;
        _shelves.emplace_back(shelf);
        // Comes after the shelf is listed, since the label is worked out from _shelves and would
        // otherwise miss the new one.
        ShareCapacityLabel(shelf->Resource());
    }
}

// Keeps the label of the first listed shelf of this kind that has one, switches the others off,
// and moves the kept one to the middle of the group. It is recomputed in full for each new shelf.
void Market::ShareCapacityLabel(const ResourceConfigPtr& kind) {
    CapacityIndicator* shown = nullptr;
    Vec3 sum{};
    int count = 0;
    for (const Ref<Shelf>& r : _shelves) {
        Shelf* shelf = r.get();
        if (!shelf || shelf->Resource() != kind) continue;
        sum += shelf->transform().position();
        // Shelves without a label count too, so the average covers the whole group.
        ++count;
        CapacityIndicator* label = shelf->Indicator();
        if (!label) continue;
        if (!shown) {
            shown = label;
            label->gameObject().SetActive(true);
            Log::Info("Activated");
        } else if (label != shown) {
            label->gameObject().SetActive(false);
            Log::Info("Deactivated");
        }
    }
    // No shelf of this kind has a label, so there is nothing to place.
    if (!shown || count == 0) return;
    for (const Ref<Shelf>& r : _shelves)
        if (Shelf* shelf = r.get(); shelf && shelf->Resource() == kind) shown->SetInventory(shelf->Inventory(), kind);
    Transform& t = shown->transform();
    // The average of the shelf positions: shelves at x 2 and x 4 put the label at x 3. The local
    // height is then set to 0, whatever height the average gave.
    t.setPosition(sum / static_cast<float>(count));
    const Vec3 local = t.localPosition();
    t.setLocalPosition(Vec3{local.x, 0.f, local.z});
}

Shelf* Market::GetShelfForResource(const ResourceConfigPtr& kind) const {
    Shelf* best = nullptr;
    // Starts below zero so that an empty shelf, with stock 0, is still chosen over none. On equal
    // stock the earlier drop zone wins.
    int bestStock = -1;
    for (const Ref<DropZone>& zone : _dropPoints) {
        Shelf* shelf = zone ? zone->Shelf() : nullptr;
        if (!shelf || shelf->Resource() != kind) continue;
        const int stock = StockOf(*shelf, kind);
        if (stock > bestStock) {
            best = shelf;
            bestStock = stock;
        }
    }
    return best;
}

CashRegister* Market::GetCashRegister() const {
    CashRegister* best = nullptr;
    for (const Ref<CashRegister>& r : _cashRegisters)
        if (CashRegister* reg = r.get(); reg && (!best || reg->QueueLength() < best->QueueLength())) best = reg;
    return best;
}

AIControllerBase* Market::CreateCustomer(bool vip) {
    // Returns null when nothing is on offer or the market is full, so callers must expect no
    // customer.
    if (_availableResources.empty() || CustomerCount() >= MaxCustomerCount()) return nullptr;
    auto* shopper = SpawnCustomer<MarketCustomerController>("shopper controller");
    if (!shopper) return nullptr;
    GameManager* gm = GameManager::Instance();
    // On a VIP day every shopper becomes a VIP, whatever the caller asked for. The status is set
    // before Setup runs.
    if (vip || (gm && gm->IsVIPDayActive())) shopper->SetVIP(false);
    shopper->Setup(this, false);
    return shopper;
}
