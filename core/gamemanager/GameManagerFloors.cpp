// Floor switching, the mall's save and the price overrides of the game manager.
#include "core/gamemanager/GameManager.h"

#include "platform/runtime/PlayerPrefs.h"

using namespace engine;

int GameManager::ShopsPurchased() { return PlayerPrefs::GetInt("purchased-shops", 1); }
void GameManager::SetShopsPurchased(int value) { PlayerPrefs::SetInt("purchased-shops", value); }

// Seam: replaced when price overrides are built.
PriceConfig* GameManager::PriceOverrides() { return nullptr; }
// Seam: replaced when price overrides are built.
ShopOverride* GameManager::GetShopPriceOverride(Shop*) { return nullptr; }
// Seam: replaced when floor switching is built.
void GameManager::SwitchFloor(int, int, std::function<void()>) {}
// Seam: replaced when floor switching is built.
void GameManager::UnloadActiveFloor(std::function<void()>) {}
// Seam: replaced when floor switching is built.
void GameManager::LoadLastActiveFloor(std::function<void()>) {}
// Seam: replaced when floor switching is built.
void GameManager::ReloadFloor() {}
// Seam: replaced when the debugging floor window is built.
void GameManager::OpenDebugFloorUI() {}
// Seam: replaced when the item flow lands.
void GameManager::OverridePlayerTransferDuration(float) {}
// Seam: replaced when malls are built.
void GameManager::SaveMallState() {}
// Seam: replaced when malls are built (the coffee-shop migration).
void GameManager::RunCoffeeShopMigration() {}
