// Money bags and collectibles placed by the game manager.
#include "core/gamemanager/GameManager.h"

#include "services/core/PelkCore.h"

using namespace engine;

float GameManager::MoneyBagMultiplierIncrement() {
    return pelk::PelkCore::RemoteConfigManager()->GetFloat("MoneyBagRewardCoefficientIncrement", 0.5f);
}

// Seam: replaced when money bags are built.
void GameManager::SpawnMoneyBag(Vec3, MallShop*, std::function<void(MoneyBag*)>, bool) {}
// Seam: replaced when collectibles are built.
void GameManager::SpawnCollectible(CollectibleType, Vec3, MallShop*, std::function<void(Collectible*)>, bool) {}
// Seam: replaced when money bags are built.
int GameManager::CalculateMoneyBagReward() { return 0; }
