#pragma once
// Stands in for the game manager in the item-flow demo scene: it holds the stacking configuration,
// sets the prop pool up for the demo's item types and plays the serve sounds.
#include <string>
#include <vector>

#include "items/ItemFlow.h"
#include "items/ResourceConfig.h"
#include "items/StackingConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

class ItemsDemoHost : public engine::Component, public IItemFlowHost {
public:
    void Awake() override;

    StackingConfig* GetStackingConfig() override { return _stackingConfig.get(); }
    int GetPlayerLayer() override;
    engine::GameObject* GetPlayerObject() override { return _player.get(); }
    engine::GameObject* GetVipReservePrefab() override { return nullptr; }
    void PlayItemSound(ItemSound sound) override;

    std::shared_ptr<StackingConfig> _stackingConfig;
    std::vector<ResourceConfigPtr> _itemTypes;
    int _prewarm = 10;
    engine::Ref<engine::GameObject> _player;
    int served = 0;  // sounds played: one per unit the player served
};
