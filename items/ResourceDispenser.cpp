/*
 * Hands one unit of a single item type from the station's inventory to a carrier whenever the base
 * class's pass finds that carrier's timer due. The base class keeps the timers; the code here
 * supplies the player's period override, decides who may register and performs the transfer.
 */
#include "items/ResourceDispenser.h"

#include "items/InventoryBase.h"
#include "items/ItemFlow.h"
#include "items/ProgressIndicator.h"
#include "items/StackingConfig.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool resourceDispenserRegistered = RegisterComponent<ResourceDispenser, ResourceRelocator>("ResourceDispenser", [](auto& t) {
    t.field("_resource", &ResourceDispenser::_resource);
});
}  // namespace

float ResourceDispenser::_playerTransferDuration() const { return ItemFlow::Stacking().PlayerPickupSpeedOverride; }

void ResourceDispenser::StartInternal() {
    ResourceRelocator::StartInternal();
    if (_progressIndicator && _resource) _progressIndicator->SetIcon(_resource->icon);
}

bool ResourceDispenser::CheckInventoryEligibility(InventoryBase* carrier) {
    // Checked at registration only, and only the player is held to a whitelist; other carriers are
    // accepted whatever they carry.
    return IsPlayer(carrier) ? carrier->IsResourceWhitelisted(_resource) : true;
}

bool ResourceDispenser::ExecuteTransfer(Interaction& interaction) {
    InventoryBase* carrier = interaction.TargetInventory.get();
    // Returning false leaves the timer running, so the pass tries again on the next frame instead
    // of waiting another period.
    if (!RelocateResource(_resource, Inventory(), carrier)) {
        if (ProgressIndicator* w = interaction.TargetProgressIndicator.get()) w->ToggleStatus(false);
        return false;
    }
    RequirementDeployed.Invoke(_resource, carrier, 1);
    if (interaction.IsPlayerInteraction) {
        float override_ = _playerTransferDuration();
        float period = override_ > 0.f ? override_ : _transferDuration;
        ItemFlow::Haptic(period > TransferProgressDurationThreshold ? HapticImpulse::Medium : HapticImpulse::Light);
    }
    return true;
}
