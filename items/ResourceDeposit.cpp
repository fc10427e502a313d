/*
 * Moves items a station still needs out of a visiting carrier and reports the result through
 * events and the progress widget. What is needed is not stored here: it is worked out from the
 * station inventory's rows at each call. ExecuteTransfer takes a snapshot of those rows, tries one
 * unit of each type, and fires RequirementDeployed for each unit moved. RequirementSatisfied
 * follows when a row reaches zero.
 */
#include "items/ResourceDeposit.h"

#include <algorithm>
#include <cmath>

#include "items/DropZone.h"
#include "items/InventoryBase.h"
#include "items/ItemFlow.h"
#include "items/ProgressIndicator.h"
#include "items/StaticInventory.h"
#include "platform/runtime/Serialize.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool resourceDepositRegistered = RegisterComponent<ResourceDeposit, ResourceRelocator>("ResourceDeposit");
}  // namespace

void ResourceDeposit::Awake() { _sInventory.reset(dynamic_cast<StaticInventory*>(_inventory.get())); }

// The cast result is cached and renewed when _inventory changes. It is null when the inventory is
// not a StaticInventory, and callers must test for that.
StaticInventory* ResourceDeposit::StationInventory() const {
    // The inventory can be set after creation (by code); follow it.
    if (_sInventory.get() != _inventory.get())
        const_cast<ResourceDeposit*>(this)->_sInventory.reset(dynamic_cast<StaticInventory*>(_inventory.get()));
    return _sInventory.get();
}

// Returns fresh rows holding just the open amounts; changing them leaves the station's inventory
// as it was.
std::vector<InventoryEntry> ResourceDeposit::GetRequiredItems() const {
    std::vector<InventoryEntry> out;
    if (StaticInventory* inv = StationInventory())
        for (auto& e : inv->Entries())
            if (e.Remaining() > 0) out.emplace_back(e.Config(), e.Remaining(), 0);
    return out;
}

bool ResourceDeposit::HasRequirements() const {
    if (StaticInventory* inv = StationInventory())
        for (auto& e : inv->Entries())
            if (e.Remaining() > 0) return true;
    return false;
}

// Sets up the bubble but doesn't show it; ActivateIndicator does that. A null type keeps the icon
// already set.
void ResourceDeposit::AddRequirement(const ResourceConfigPtr& type) {
    if (!_progressIndicator) return;
    if (type) _progressIndicator->SetIcon(type->icon);
    _progressIndicator->ToggleRequirement(true);
}

void ResourceDeposit::ActivateIndicator() {
    if (_progressIndicator) _progressIndicator->ToggleIndicator(true);
}

void ResourceDeposit::ClearRequirements() {
    if (_progressIndicator) _progressIndicator->ToggleIndicator(false);
}

void ResourceDeposit::FillInventory(float rate) {
    rate = std::clamp(rate, 0.f, 1.f);
    StaticInventory* inv = StationInventory();
    if (!inv) return;
    std::vector<InventoryEntry> rows = inv->Entries();  // moving units in changes the rows
    for (auto& row : rows) {
        if (row.Capacity() < 0) continue;
        // Units to add, rounded down and capped by the free room. Capacity 5 at rate 0.5 gives 2,
        // or 1 if only one place is left.
        int n = std::min(static_cast<int>(std::floor(rate * static_cast<float>(row.Capacity()))), row.Remaining());
        for (int i = 0; i < n; ++i) RelocateResource(row.Config(), nullptr, Inventory());
    }
}

// The marker is created on the first call that finds a prefab and reused afterwards. It is placed
// anew each time, so it follows a station that has moved.
void ResourceDeposit::ToggleVipReserve(bool on) {
    if (!_vipReserve) {
        IItemFlowHost* host = ItemFlow::Host();
        GameObject* prefab = host ? host->GetVipReservePrefab() : nullptr;
        if (!prefab) return;
        _vipReserve.reset(world().Instantiate(*prefab));
    }
    if (!_vipReserve) return;
    _vipReserve->SetActive(on);
    Transform* at = Inventory() ? &Inventory()->transform() : &transform();
    _vipReserve->transform().SetPositionAndRotation(at->position(), Quat::LookRotation(Vec3::forward(), Vec3::up()));
}

bool ResourceDeposit::ExecuteTransfer(Interaction& interaction) {
    Ref<InventoryBase> carrier = interaction.TargetInventory;
    if (!carrier) return false;
    std::vector<InventoryEntry> rows = GetRequiredItems();
    bool fromPlayer = carrier->gameObject().name() == "Player";
    bool movedAny = false;
    for (auto& row : rows) {
        const ResourceConfigPtr& type = row.Config();
        // The carrier is tested again for each row, because event listeners called in the loop may
        // have destroyed it.
        if (!carrier || !RelocateResource(type, carrier.get(), Inventory())) continue;
        movedAny = true;
        // The row is a snapshot, so the unit just moved must be counted here too. A row needing 2
        // drops to 1 and stays open; the next call starts from 1, reaches 0 and reports it
        // satisfied.
        row.DeltaAmount(1);
        if (fromPlayer) {
            if (type) ItemFlow::PlaySound(type->resourceType == ResourceTypeEnum::shelfResource ? ItemSound::ShelfDrop : ItemSound::FoodServe);
            if (pelk::PelkCore::RemoteConfigManager()->GetBool("TiggerInterstitialOnServe", true))
                if (IInterstitialPacing* ads = ItemFlow::InterstitialPacing()) ads->showInterstitial(false, false, "AfterServe", nullptr);
        }
        // Set before the event, so listeners can already read who served.
        _lastServedAutomated = !fromPlayer;
        RequirementDeployed.Invoke(type, 1);
        if (row.Remaining() == 0) {
            if (_progressIndicator) _progressIndicator->ToggleIndicator(false);
            RequirementSatisfied.Invoke(type);
        }
        if (interaction.IsPlayerInteraction)
            if (auto zone = dynamic_cast<DropZone*>(InteractionLocation()))
                ItemFlow::Haptic(zone->Shelf() ? HapticImpulse::Light : HapticImpulse::Medium);
    }
    // Failure is reported only when no row moved a unit, which includes a station that needs
    // nothing.
    if (!movedAny) {
        DeployFailed.Invoke(carrier.get());
        return false;
    }
    return true;
}
