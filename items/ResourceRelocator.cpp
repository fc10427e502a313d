/*
 * Keeps a list of carriers with a timer each and, once per frame, advances the timers and attempts
 * a transfer for those that are due. Registering fixes a carrier's period; the coroutine runs the
 * pass, which calls the virtual ExecuteTransfer. RelocateResource is the helper for overrides of
 * it and moves the count first, then the visible prop. Handlers may register or unregister from
 * inside a pass, so removal then only marks an entry, and the list is compacted when the pass
 * ends.
 */
#include "items/ResourceRelocator.h"

#include "items/InteractionPoint.h"
#include "items/InventoryBase.h"
#include "items/InventoryVisualizer.h"
#include "items/ItemFlow.h"
#include "items/ProgressIndicator.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/StackingConfig.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool enumRegistered = RegisterEnum<InteractionTypeEnum>({
    {"GiveResourcesToInteractors", InteractionTypeEnum::GiveResourcesToInteractors},
    {"GetResourcesFromInteractors", InteractionTypeEnum::GetResourcesFromInteractors},
});
const bool resourceRelocatorRegistered = RegisterComponent<ResourceRelocator, Component>("ResourceRelocator", [](auto& t) {
    t.field("_inventory", &ResourceRelocator::_inventory);
    t.field("_interactionLocation", &ResourceRelocator::_interactionLocation);
    t.field("_interactionType", &ResourceRelocator::_interactionType);
    t.field("_transferDuration", &ResourceRelocator::_transferDuration);
    t.field("_canWorkerUseAsInventory", &ResourceRelocator::_canWorkerUseAsInventory);
    t.field("_canPlayerInteract", &ResourceRelocator::_canPlayerInteract);
    t.field("_progressIndicator", &ResourceRelocator::_progressIndicator);
});
}  // namespace

void ResourceRelocator::Inventory(InventoryBase* v) { _inventory.reset(v); }
void ResourceRelocator::InteractionLocation(InteractionPoint* v) { _interactionLocation.reset(v); }

bool ResourceRelocator::IsPlayer(const InventoryBase* carrier) {
    return carrier && carrier->gameObject().GetComponent<IPlayerCarrier>() != nullptr;
}

// ---- interactions ---------------------------------------------------------------------------

ResourceRelocator::Interaction* ResourceRelocator::find(const InventoryBase* carrier) {
    for (auto& i : interactions)
        if (!i->removed && i->key == carrier && i->TargetInventory) return i.get();
    return nullptr;
}

const ResourceRelocator::Interaction* ResourceRelocator::FindInteraction(const InventoryBase* carrier) const {
    return const_cast<ResourceRelocator*>(this)->find(carrier);
}

bool ResourceRelocator::HasInteraction(const InventoryBase* carrier) const { return FindInteraction(carrier) != nullptr; }

int ResourceRelocator::InteractionCount() const {
    int n = 0;
    for (auto& i : interactions) n += (!i->removed && i->TargetInventory) ? 1 : 0;
    return n;
}

float ResourceRelocator::PeriodFor(InventoryBase* carrier) const {
    float period = _transferDuration;
    if (IsPlayer(carrier)) {
        float own = _playerTransferDuration();
        // An override of 0 counts as set and ends up at the minimum period. With a negative one
        // the player's multiplier applies: 0.5 times a duration of 0.1 gives 0.05.
        if (own >= 0.f) {
            period = own;
        } else {
            auto player = carrier->gameObject().GetComponent<IPlayerCarrier>();
            period = player->StackingSpeedMultiplier() * _transferDuration;
        }
    }
    // A zero or negative period would divide by zero in the pass: the carrier gets one unit a frame instead.
    if (!(period > 0.f)) period = MinTransferDuration;
    // The negated test above also catches NaN, which a plain "<= 0" would let through.
    return period;
}

bool ResourceRelocator::Register(InventoryBase* carrier) {
    if (!carrier) return false;
    bool isPlayer = IsPlayer(carrier);
    if (isPlayer && !_canPlayerInteract) return false;
    if (!CheckInventoryEligibility(carrier)) return false;
    // An NPC is served only by the station it is heading for, not by one whose zone it merely
    // crosses. A carrier that is neither player nor NPC passes.
    if (!isPlayer)
        if (auto npc = carrier->gameObject().GetComponent<INpcCarrier>(); npc && npc->TargetRelocator() != this) return false;
    if (find(carrier)) return false;

    // Fixed for the whole interaction: a later change of speed or override takes effect when the
    // carrier registers again.
    float period = PeriodFor(carrier);
    auto it = std::make_unique<Interaction>();
    it->TargetInventory.reset(carrier);
    it->key = carrier;
    if (isPlayer) it->TargetProgressIndicator = _progressIndicator;
    it->IsPlayerInteraction = isPlayer;
    it->_duration = period;
    // With a delay of 0.3 and a period of 0.1 the timer starts at -0.3, so the first unit is due
    // after 0.4 seconds.
    it->Elapsed = _applyInteractionDelay() ? -ItemFlow::Stacking().PickupDelay() : 0.f;
    interactions.push_back(std::move(it));
    OnRegisterInternal(carrier, isPlayer, period);
    return true;
}

void ResourceRelocator::Unregister(InventoryBase* carrier) {
    if (!carrier) return;
    bool isPlayer = IsPlayer(carrier);
    if (isPlayer && !_canPlayerInteract) return;
    Interaction* it = find(carrier);
    if (!it) return;
    it->removed = true;
    // Erasing during a pass would shift the indexes being walked and free an Interaction that
    // ExecuteTransfer may still be using.
    if (!_inPass) compactInteractions();
    OnUnregisterInternal(carrier, isPlayer);
}

void ResourceRelocator::compactInteractions() {
    std::erase_if(interactions, [](const std::unique_ptr<Interaction>& i) { return i->removed; });
}

void ResourceRelocator::releaseAll(bool runHooks) {
    // Taken off first, so a hook that registers again starts a fresh interaction.
    std::vector<std::pair<Ref<InventoryBase>, bool>> released;
    for (auto& i : interactions) {
        if (i->removed) continue;
        i->removed = true;
        // Carriers that have died are dropped without a hook call, as there is no object left to
        // pass.
        if (i->TargetInventory) released.emplace_back(i->TargetInventory, i->IsPlayerInteraction);
    }
    if (!_inPass) compactInteractions();
    if (!runHooks) return;
    // An earlier hook may have destroyed a later carrier, so each Ref is tested again.
    for (auto& [carrier, isPlayer] : released)
        if (carrier) OnUnregisterInternal(carrier.get(), isPlayer);
}

// ---- lifecycle and the pass -------------------------------------------------------------------

void ResourceRelocator::startLoop() {
    // OnEnable and Start both come here. Two loops would add the frame time twice and halve each
    // period.
    if (_loop.running()) StopRoutine(_loop);
    _loop = StartRoutine(transferLoop());
}

void ResourceRelocator::OnEnable() { startLoop(); }

void ResourceRelocator::Start() {
    StartInternal();
    startLoop();
}

void ResourceRelocator::OnDisable() {
    if (_loop.running()) StopRoutine(_loop);
    World* w = World::Current();
    // Released as unregistering would: the player's widget hides and this station lets go of MAX markers.
    releaseAll(w && !w->quitting());
}

Routine ResourceRelocator::transferLoop() {
    while (true) {
        pass();
        co_await NextFrame();
    }
}

void ResourceRelocator::pass() {
    _clearBuffer.clear();
    // Only the outermost pass clears the flag and compacts; a nested one must leave the list
    // intact for the pass still walking it.
    bool outer = !_inPass;
    _inPass = true;
    float dt = Time::deltaTime();
    // Taken once, so a carrier registered by a handler lands beyond n and gets its first time step
    // in a later pass. The vector may reallocate meanwhile, but the Interaction pointers stay
    // valid.
    size_t n = interactions.size();
    for (size_t i = 0; i < n; ++i) {
        Interaction* it = interactions[i].get();
        if (it->removed) continue;
        if (!it->TargetInventory) {
            _clearBuffer.push_back(i);
            continue;
        }
        it->Elapsed += dt;
        float period = it->_duration;
        if (ProgressIndicator* widget = it->TargetProgressIndicator.get())
            widget->UpdateProgress(period > TransferProgressDurationThreshold ? it->Elapsed / period : 0.f, false, false);
        // A refused transfer keeps its elapsed time and is tried again next frame. Success drops
        // any excess, so a carrier gets at most one unit per pass: a 0.016 second frame with a
        // period of 0.001 moves one, not 16.
        if (it->Elapsed / period >= 1.f && ExecuteTransfer(*it)) it->Elapsed = 0.f;
    }
    for (size_t i : _clearBuffer) interactions[i]->removed = true;
    if (outer) {
        _inPass = false;
        compactInteractions();
    }
}

// ---- hooks -----------------------------------------------------------------------------------

void ResourceRelocator::StartInternal() {
    if (_progressIndicator) _progressIndicator->ToggleIndicator(false);
}

bool ResourceRelocator::CheckInventoryEligibility(InventoryBase*) { return true; }

void ResourceRelocator::OnRegisterInternal(InventoryBase* carrier, bool isPlayer, float period) {
    if (!isPlayer || !_progressIndicator) return;
    if (period > TransferProgressDurationThreshold) {
        _progressIndicator->ToggleIndicator(true);
        _progressIndicator->ToggleStatus(true);
    }
    // A player who arrives full sees the marker at once, before any transfer has been tried.
    if (auto viz = carrier->GetComponent<InventoryVisualizer>(); viz && carrier->AvailableSpace() < 1) viz->ToggleMax(true, this);
}

void ResourceRelocator::OnUnregisterInternal(InventoryBase* carrier, bool isPlayer) {
    if (!isPlayer || !_progressIndicator) return;
    _progressIndicator->ToggleIndicator(false);
    if (auto viz = carrier->GetComponent<InventoryVisualizer>()) viz->ToggleMax(false, this);
}

// The default moves nothing. An override must return true only when a unit moved, because that
// restarts the carrier's timer.
bool ResourceRelocator::ExecuteTransfer(Interaction& interaction) {
    if (ProgressIndicator* w = interaction.TargetProgressIndicator.get()) w->ToggleStatus(false);
    return false;
}

// ---- moving one unit ---------------------------------------------------------------------------

bool ResourceRelocator::RelocateResource(const ResourceConfigPtr& type, InventoryBase* source, InventoryBase* destination) {
    if (!destination) return false;
    // The inventories decide the result; nothing that happens to the props afterwards turns a
    // completed transfer into a failure.
    bool moved = source ? source->TransferResource(type, 1, destination) : destination->AddResource(nullptr, type, 1);
    if (!moved) return false;

    Prop* item = nullptr;
    if (source)
        if (auto sourceViz = source->GetComponent<InventoryVisualizer>()) {
            item = sourceViz->RemoveItem(type, &destination->transform(), false, false);
            // One unit has just left, so the source is no longer full.
            sourceViz->ToggleMax(false, this);
        }

    auto destViz = destination->GetComponent<InventoryVisualizer>();
    if (!destViz) {
        // Nothing shows the unit at the other end: the prop goes back rather than hang where it was.
        if (item) item->Release();
        return true;
    }
    bool fresh = item == nullptr;
    // The source gave no prop, or there is no source, so one comes from the pool. With a source,
    // its transform is passed along as the starting point; a prop taken from the source needs
    // none.
    if (fresh) item = PropPool::GetProp(type);
    if (item) {
        bool added = source ? destViz->AddItem(item, fresh ? &source->transform() : nullptr, true, true)
                            : destViz->AddItem(item, nullptr, false, true);
        if (!added) {
            Log::Warning("[ITEMS] '" + destination->gameObject().name() + "' has no free slot for another item");
            // Only the prop is given up; the unit already counts in the destination.
            item->Release();
        }
    }
    if (destination->AvailableSpace() == 0) destViz->ToggleMax(true, this);
    return true;
}
