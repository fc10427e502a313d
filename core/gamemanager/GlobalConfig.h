#pragma once
// The game's global tuning, one asset referenced by the game manager. Values are authored with the
// asset; in code only the two collectible-search values have defaults.
#include <cstdint>
#include <vector>

#include "core/gamemanager/EarningType.h"
#include "platform/runtime/Asset.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

// How earnings fly to the cash counter; the banknote prop's animation style (ShopPayout).
enum class ShopPayoutAnimationStyle : int32_t { Full = 0, Partial = 1, Sprite = 2, None = 3 };

class GlobalConfig : public engine::Asset {
public:
    int32_t _vipCashMultiplier = 0;
    float _moneyBagTimer = 0;            // seconds a money bag or collectible lies on the ground
    float _customerRushMultiplier = 0;   // spawn interval divisor during a rush
    float _earningTrackDuration = 0;     // seconds kept by the earnings record
    float _customerMaxWaitDuration = 0;  // customers' patience, seconds
    float _minIdleEarnDelay = 0;         // minutes of absence before offline earnings
    float _maxIdleEarnDuration = 0;      // minutes of absence that count at most
    float _idleEarnFactor = 0;
    float _vipDayDuration = 0;           // seconds
    float _customerRushDuration = 0;     // seconds
    EarningType _doubleIncomeAffects = EarningType::None;
    engine::Ref<engine::GameObject> _vipReservePrefab;
    std::vector<int32_t> MoneyAnimThresholds;
    ShopPayoutAnimationStyle MoneyAnimStyle = ShopPayoutAnimationStyle::Full;
    float CollectibleObjectSearchRadius = 0.65f;
    int32_t CollectibleObjectSearchTryCount = 50;
    float ConstructionSiteConsumeMultiplier = 0;

    int32_t VIPCashMultiplier() const { return _vipCashMultiplier; }
    float MoneyBagTimer() const { return _moneyBagTimer; }
    float CustomerRushMultiplier() const { return _customerRushMultiplier; }
    float EarningTrackDuration() const { return _earningTrackDuration; }
    float CustomerMaxWaitDuration() const { return _customerMaxWaitDuration; }
    float MinIdleEarnDelay() const { return _minIdleEarnDelay; }
    float MaxIdleEarnDuration() const { return _maxIdleEarnDuration; }
    float IdleEarnFactor() const { return _idleEarnFactor; }
    float VipDayDuration() const { return _vipDayDuration; }
    float CustomerRushDuration() const { return _customerRushDuration; }
    EarningType DoubleIncomeAffects() const { return _doubleIncomeAffects; }
    engine::GameObject* VipReservePrefab() const { return _vipReservePrefab.get(); }
};
