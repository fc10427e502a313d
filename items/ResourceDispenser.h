#pragma once
// Gives its one item type to every carrier in its zone, one unit per period.
#include "items/ResourceRelocator.h"
#include "platform/runtime/Event.h"

class ResourceDispenser : public ResourceRelocator {
public:
    // (item type, receiving inventory, amount 1) after each unit handed out
    engine::Event<ResourceConfigPtr, InventoryBase*, int> RequirementDeployed;

    const ResourceConfigPtr& Resource() const { return _resource; }
    void Resource(ResourceConfigPtr v) { _resource = std::move(v); }

    InteractionTypeEnum InteractionType() const override { return InteractionTypeEnum::GiveResourcesToInteractors; }
    float _playerTransferDuration() const override;
    bool _applyInteractionDelay() const override { return true; }
    void StartInternal() override;
    bool CheckInventoryEligibility(InventoryBase* carrier) override;
    bool ExecuteTransfer(Interaction& interaction) override;

    ResourceConfigPtr _resource;
};
