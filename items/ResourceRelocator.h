#pragma once
// A station part that moves one unit per period between its own inventory and every carrier standing
// in its zone, each carrier on its own timer. Dispensers give, deposits take.
#include <memory>
#include <vector>

#include "items/ResourceConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class InventoryBase;
class InteractionPoint;
class ProgressIndicator;

enum class InteractionTypeEnum { GiveResourcesToInteractors = 0, GetResourcesFromInteractors = 1 };

class ResourceRelocator : public engine::Component {
public:
    // An interaction shows progress only when its period is longer than this.
    static constexpr float TransferProgressDurationThreshold = 0.4f;
    // Periods of 0 or less (an override of 0, a stacking-speed bonus of 1 or more) become this.
    static constexpr float MinTransferDuration = 0.001f;

    struct Interaction {
        engine::Ref<InventoryBase> TargetInventory;
        engine::Ref<ProgressIndicator> TargetProgressIndicator;
        float Elapsed = 0.f;  // since the last unit; negative during a pickup delay
        bool IsPlayerInteraction = false;
        float _duration = 0.f;
        InventoryBase* key = nullptr;  // the carrier it was registered for, kept after the carrier dies
        bool removed = false;          // unregistered during a pass; dropped when the pass ends

        float Duration() const { return _duration; }
        float Progress() const { return Elapsed / _duration; }
    };

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    bool Register(InventoryBase* carrier);
    void Unregister(InventoryBase* carrier);
    // One unit with its visible item; without a source the unit appears in the destination.
    bool RelocateResource(const ResourceConfigPtr& type, InventoryBase* source, InventoryBase* destination);

    virtual InteractionTypeEnum InteractionType() const { return _interactionType; }
    virtual void InteractionType(InteractionTypeEnum v) { _interactionType = v; }
    // The player's period override; negative means none.
    virtual float _playerTransferDuration() const { return -1.f; }
    virtual bool _applyInteractionDelay() const { return false; }
    virtual void StartInternal();
    virtual bool CheckInventoryEligibility(InventoryBase* carrier);
    virtual void OnRegisterInternal(InventoryBase* carrier, bool isPlayer, float period);
    virtual void OnUnregisterInternal(InventoryBase* carrier, bool isPlayer);
    virtual bool ExecuteTransfer(Interaction& interaction);

    InventoryBase* Inventory() const { return _inventory.get(); }
    void Inventory(InventoryBase* v);
    InteractionPoint* InteractionLocation() const { return _interactionLocation.get(); }
    void InteractionLocation(InteractionPoint* v);
    bool CanWorkerUseAsInventory() const { return _canWorkerUseAsInventory; }
    void CanWorkerUseAsInventory(bool v) { _canWorkerUseAsInventory = v; }
    bool CanPlayerInteract() const { return _canPlayerInteract; }
    void CanPlayerInteract(bool v) { _canPlayerInteract = v; }
    ProgressIndicator* GetProgressIndicator() const { return _progressIndicator.get(); }
    float DefaultTransferDuration() const { return _transferDuration; }

    bool HasInteraction(const InventoryBase* carrier) const;
    const Interaction* FindInteraction(const InventoryBase* carrier) const;
    int InteractionCount() const;
    // The period a carrier would get here now (clamped above 0).
    float PeriodFor(InventoryBase* carrier) const;

    static bool IsPlayer(const InventoryBase* carrier);

    // In registration order. Held by pointer so a pass keeps its place while handlers register or unregister.
    std::vector<std::unique_ptr<Interaction>> interactions;
    engine::Ref<InventoryBase> _inventory;
    engine::Ref<InteractionPoint> _interactionLocation;
    InteractionTypeEnum _interactionType = InteractionTypeEnum::GetResourcesFromInteractors;
    float _transferDuration = 0.1f;
    bool _canWorkerUseAsInventory = false;
    bool _canPlayerInteract = true;
    engine::Ref<ProgressIndicator> _progressIndicator;
    std::vector<size_t> _clearBuffer;

private:
    engine::Routine transferLoop();
    void startLoop();
    void pass();
    void releaseAll(bool runHooks);
    void compactInteractions();
    Interaction* find(const InventoryBase* carrier);
    engine::RoutineHandle _loop;
    bool _inPass = false;
};
