/*
 * Keeps the rows and the running total of a carrier's goods, and grows or shrinks its visible
 * stack. Goods come in through AddResource, which checks space and whitelist, updates row and
 * count, then raises the events; ReduceResource and TransferResource take them out again. The
 * stack arithmetic drives the visualizer beside the inventory: additions show props over several
 * frames and book the units through AddResource, while removals drop props first and book what was
 * dropped through ReduceResource.
 */
#include "items/DynamicInventory.h"

#include <algorithm>

#include "items/InventoryStack.h"
#include "items/InventoryVisualizer.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/Resource.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool dynamicInventoryRegistered = RegisterComponent<DynamicInventory, InventoryBase>("DynamicInventory", [](auto& t) {
    t.field("_totalCapacity", &DynamicInventory::_totalCapacity, engine::FieldRange{-1, 100000});
});
}  // namespace

// Types match by config identity, not by name. The pointer leads into the vector, so adding or
// erasing a row can invalidate it; look the row up again after anything that may change the list.
InventoryEntry* DynamicInventory::find(const ResourceConfig* type) {
    for (auto& e : _availableResources)
        if (e.Config().get() == type) return &e;
    return nullptr;
}
const InventoryEntry* DynamicInventory::find(const ResourceConfig* type) const {
    for (auto& e : _availableResources)
        if (e.Config().get() == type) return &e;
    return nullptr;
}

// Tests for exactly zero, so a row that was refilled in the meantime stays, as does one with a
// negative, endless amount.
void DynamicInventory::dropEmpty(const ResourceConfig* type) {
    std::erase_if(_availableResources, [type](const InventoryEntry& e) { return e.Config().get() == type && e.Amount() == 0; });
}

bool DynamicInventory::AddToInventory(Resource* item) {
    return item && AddResource(nullptr, item->Config(), 1);
}

// A type without a row answers false even when n is 0.
bool DynamicInventory::HasAmount(const ResourceConfigPtr& type, int32_t n) const {
    auto e = find(type.get());
    return e && e->HasAmount(n);
}

int32_t DynamicInventory::GetAmount(const ResourceConfigPtr& type) const {
    auto e = find(type.get());
    return e ? e->Amount() : 0;
}

// A type without a row is ignored; no row is created for it.
void DynamicInventory::SetAmount(const ResourceConfigPtr& type, int32_t n) {
    if (auto e = find(type.get())) e->Amount(n);
}

// All or nothing: with a capacity of 10 and 8 units held, a request for 3 is refused outright
// rather than cut down to 2.
bool DynamicInventory::AddResource(InventoryBase* source, const ResourceConfigPtr& type, int32_t n) {
    if (n <= 0 || AvailableSpace() < n || !IsResourceWhitelisted(type)) return false;
    InventoryEntry* e = find(type.get());
    // New types go to the end, which keeps the rows in order of arrival. The row gets
    // InfiniteCapacity because the shared total is what limits it.
    if (!e) e = &_availableResources.emplace_back(type, InventoryEntry::InfiniteCapacity, 0);
    e->DeltaAmount(n);
    // Counted before the events go out, so a handler that asks for AvailableSpace sees the new
    // figure.
    _currentItemCount += n;
    RaiseAdded(source, type, n, e->Amount());
    return true;
}

bool DynamicInventory::ReduceResource(const ResourceConfigPtr& type, int32_t n) {
    if (n <= 0) return false;
    InventoryEntry* e = find(type.get());
    // DeltaAmount refuses to go below zero: taking 5 from a row of 3 returns false and changes
    // nothing.
    if (!e || !e->DeltaAmount(-n)) return false;
    // Read before dropEmpty, which may erase the row that e points to.
    int32_t held = e->Amount();
    if (held == 0) dropEmpty(type.get());
    _currentItemCount -= n;
    RaiseRemoved(type, n, held);
    return true;
}

// The target books the goods first, with this inventory named as the source, and a refusal there
// leaves this side untouched. The whitelist here applies to outgoing goods as well, so a held type
// that is no longer listed cannot be transferred, though ReduceResource still takes it.
bool DynamicInventory::TransferResource(const ResourceConfigPtr& type, int32_t n, InventoryBase* target) {
    if (n <= 0 || !target || !IsResourceWhitelisted(type)) return false;
    InventoryEntry* e = find(type.get());
    if (!e || !e->HasAmount(n)) return false;
    if (!target->AddResource(this, type, n)) return false;
    // The target's handlers run before we give the unit up; find the row again in case they touched us.
    e = find(type.get());
    // The target has already accepted the goods, so the answer stays true even though the row is
    // gone.
    if (!e) return true;
    e->DeltaAmount(-n);
    int32_t held = e->Amount();
    _currentItemCount -= n;
    RaiseRemoved(type, n, held);
    // Handlers of the removal still find the row, at zero; ReduceResource instead erases it before
    // its events. Searching by type again copes with handlers that changed the list.
    if (held == 0) dropEmpty(type.get());
    return true;
}

// Empties the rows from the newest back to the oldest. With 3 of A and then 2 of B held, handlers
// hear of B with a change of -2 first, then of A with -3.
void DynamicInventory::ResetInventory(bool) {
    _currentItemCount = 0;
    while (!_availableResources.empty()) {
        // Moved out and popped before the events, so handlers no longer find this row and the loop
        // holds no pointer into the list.
        InventoryEntry last = std::move(_availableResources.back());
        _availableResources.pop_back();
        ResourceRemoved.Invoke(this, last.Config(), last.Amount());
        ResourceChanged.Invoke(this, last.Config(), 0, -last.Amount());
    }
}

// Units here are plain counts, so there is no physical item to hand back. The null answer does not
// tell whether the unit moved.
Resource* DynamicInventory::RelocateResource(const ResourceConfigPtr& type, InventoryBase* target) {
    TransferResource(type, 1, target);
    return nullptr;
}

void DynamicInventory::WhitelistResources(const std::vector<ResourceConfigPtr>& types) {
    _whitelistedResources = types;
}

// No list admits everything, whereas an empty list admits nothing.
bool DynamicInventory::IsResourceWhitelisted(const ResourceConfigPtr& type) const {
    if (!_whitelistedResources) return true;
    for (auto& t : *_whitelistedResources)
        if (t.get() == type.get()) return true;
    return false;
}

// ---- stack arithmetic ---------------------------------------------------------------------

namespace {
// Accepts null: the cast then yields null too, which multiplyResourcesRoutine relies on at its
// end.
void refreshCursor(InventoryVisualizer* viz) {
    if (auto stack = dynamic_cast<InventoryStack*>(viz)) stack->UpdateCursor();
}
}  // namespace

void DynamicInventory::AddResources(int count) {
    if (GetComponent<InventoryVisualizer>()) StartRoutine(addResourcesRoutine(count));
}

Routine DynamicInventory::addResourcesRoutine(int count) {
    co_await NextFrame();
    InventoryVisualizer* viz = GetComponent<InventoryVisualizer>();
    if (!viz) co_return;
    if (_availableResources.empty()) {
        refreshCursor(viz);
        co_return;
    }
    for (int i = 0; i < count; ++i) {
        if (_availableResources.empty()) break;
        // Kept as its own copy, because the row it came from may move or vanish during the wait
        // below.
        ResourceConfigPtr type = _availableResources[Random::Range(0, static_cast<int>(_availableResources.size()))].Config();
        if (Prop* prop = PropPool::GetProp(type)) {
            auto stack = dynamic_cast<InventoryStack*>(viz);
            Transform* base = stack && stack->StackParent() ? stack->StackParent() : &viz->transform();
            prop->transform().setPosition(base->position());
            viz->AddItem(prop, base, true, false);
        }
        co_await NextFrame();
        // Fetched again after each wait, since the visualizer may have been removed in the
        // meantime.
        viz = GetComponent<InventoryVisualizer>();
        if (!viz) co_return;
        AddResource(this, type, 1);
    }
    refreshCursor(viz);
}

void DynamicInventory::MultiplyResources(int mult) {
    if (GetComponent<InventoryVisualizer>()) StartRoutine(multiplyResourcesRoutine(mult));
}

// Shows the extra props one per frame, then books them for each type in a single AddResource call.
Routine DynamicInventory::multiplyResourcesRoutine(int mult) {
    Log::Info(Format::Compose("MULTIPLY: {0}, avRes: {1}", mult, static_cast<int>(_availableResources.size())));
    co_await NextFrame();
    std::vector<InventoryEntry> entries = _availableResources;  // the additions below change the list
    for (auto& e : entries) {
        InventoryVisualizer* viz = GetComponent<InventoryVisualizer>();
        if (!viz) co_return;
        Log::Info(Format::Compose("{0} : {1}", e.Config() ? e.Config()->resourceName : std::string(), e.Amount()));
        // The held units count as the first share: 4 units times 3 gives 4 * 2 = 8 extra, 12 in
        // all. A multiplier of 1 or less adds nothing.
        int extra = e.Amount() * (mult - 1);
        for (int i = 0; i < extra; ++i) {
            viz = GetComponent<InventoryVisualizer>();
            if (!viz) co_return;
            if (Prop* prop = PropPool::GetProp(e.Config())) {
                auto stack = dynamic_cast<InventoryStack*>(viz);
                Transform* base = stack && stack->StackParent() ? stack->StackParent() : &viz->transform();
                prop->transform().setPosition(base->position());
                viz->AddItem(prop, base, true, false);
            }
            co_await NextFrame();
        }
        if (extra > 0) AddResource(this, e.Config(), extra);
    }
    refreshCursor(GetComponent<InventoryVisualizer>());
}

void DynamicInventory::SubtractResources(int index, int count) {
    InventoryVisualizer* viz = GetComponent<InventoryVisualizer>();
    if (!viz || count <= 0) return;
    // -1 counts from the top: the dropped run ends at the top item.
    if (index < 0) index = static_cast<int>(viz->Items().size()) - count;
    for (Prop* prop : viz->DropItem(index, count))
        if (prop) ReduceResource(prop->Config, 1);
    refreshCursor(viz);
}

void DynamicInventory::DivideResources(int divider) {
    if (divider <= 0) return;
    int c = _currentItemCount;
    // Rounds the remainder down: 10 units divided by 3 keep 10 / 3 = 3, so 7 are dropped. A
    // divider of 1 gives a count of 0, which SubtractResources ignores.
    SubtractResources(-1, c - c / divider);
}
