#pragma once
// One upgrade as authored: its id, level range, the price and effect of every level, and how it is shown.
#include <string>
#include <vector>

#include "core/upgrades/UpgradeType.h"

struct UpgradeData {
    std::string Id;  // part of preference keys and analytics event names
    int MaxLevel = 0;
    std::vector<int> Prices;          // entry n: base price of reaching level n
    std::vector<float> BonusAmounts;  // entry n: the effect at level n
    UpgradeType Type = UpgradeType::HireEmployee;
    bool Consumable = false;  // the bonus is a duration in seconds
    bool Percentage = false;  // the bonus is shown as a percentage
    bool RewardedOnly = false;

    UpgradeData() = default;
    UpgradeData(std::string id, int maxLevel, std::vector<int> prices, std::vector<float> bonusAmounts, UpgradeType type,
                bool consumable, bool percentage, bool rewardedOnly)
        : Id(std::move(id)),
          MaxLevel(maxLevel),
          Prices(std::move(prices)),
          BonusAmounts(std::move(bonusAmounts)),
          Type(type),
          Consumable(consumable),
          Percentage(percentage),
          RewardedOnly(rewardedOnly) {}
};
