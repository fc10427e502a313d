// Boosts (customer rush, VIP day, double income), the free event and the store grants.
#include "core/gamemanager/GameManager.h"

#include "services/core/PelkCore.h"

using namespace engine;

TimeSpan GameManager::CustomerRushRemainingTime() const { return _customerRushEndTime - DateTime::Now(); }
TimeSpan GameManager::VIPDayRemainingTime() const { return _vipDayEndTime - DateTime::Now(); }
TimeSpan GameManager::DoubleIncomeRemainingTime() const { return _doubleIncomeEndTime - DateTime::Now(); }
float GameManager::FreeEventThreshold() { return pelk::PelkCore::RemoteConfigManager()->GetFloat("FreeEventThreshold", 300.f); }

// Seam: replaced when boosts are built (the alternative offer while "UseAltNoAdsItem" is on).
std::string GameManager::NoAdsOfferId() const { return defaultNoAdsOfferId; }
// Seam: replaced when boosts are built.
void GameManager::ActivateCustomerRush(float) {}
// Seam: replaced when boosts are built.
void GameManager::ActivateVIPDay(float) {}
// Seam: replaced when boosts are built.
void GameManager::ActivateDoubleIncome(float) {}
// Seam: replaced when boosts are built (the free event).
void GameManager::ResetFreeEventTimer() {}
// Seam: replaced when store grants are built.
void GameManager::OnPurchaseAttempt(const shop::ShopOfferConfig&, const std::vector<shop::ShopItemConfig>&, bool) {}
