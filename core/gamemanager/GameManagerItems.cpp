// The game manager as the item flow's host: stacking tuning, the prop pool, the player and item sounds.
#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/PropPool.h"
#include "items/StackingConfig.h"

void GameManager::InitializePropPool() {
    PropPool::Initialize();
    ItemFlow::SetHost(this, this);
}

void GameManager::ApplyPickupSpeedOverride(float value) {
    if (_stackingConfig) _stackingConfig->PlayerPickupSpeedOverride = value;
}

void GameManager::PrewarmMoneyProps() {
    if (_moneyResource) PropPool::AddNewProp(_moneyResource, 100);
}

engine::GameObject* GameManager::GetVipReservePrefab() { return Config() ? Config()->VipReservePrefab() : nullptr; }

void GameManager::PlayItemSound(ItemSound sound) {
    if (PelkAudioSource* fx = PelkAudioSourceFx()) fx->playOneShot(sound == ItemSound::ShelfDrop ? ShelfDropSound : FoodServeSound);
}
