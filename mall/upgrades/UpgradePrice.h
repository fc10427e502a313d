#pragma once
// The price rules of an upgrade slot, kept apart from the slot so they read as a table. Every read of an
// authored table is bounds-checked: a level at or past MaxLevel, or one the price table is too short for,
// counts as the maximum. Prices never fall below 0 and never wrap: a product past the int range saturates.
#include <optional>
#include <string>

#include "core/upgrades/UpgradeData.h"

class IUpgradable;

namespace upgrade_price {

constexpr float kDefaultDiscount = 0.2f;

// No further level to buy: level >= MaxLevel, or the price table has no entry for level + 1.
bool AtMax(const UpgradeData& data, int level);
// Prices[level + 1], or none at the maximum.
std::optional<int> NextBase(const UpgradeData& data, int level);
// (int)(base as a float × factor), the product in single precision, truncated toward zero, at least 0,
// saturated at the int maximum. A factor that is not finite counts as 1.
int Scaled(int base, float factor);
// (int)(discount × price) in single precision, the discount replaced by 0.2 when it is not below 1 or not
// a number.
int Discounted(int price, float discount);
// What the next level's base is scaled by for this owner: a venue's upgrade price override when its mall
// and venue have one for the type (a non-finite one is ignored), else "GeneralUpgradePriceCoefficient".
float Factor(const IUpgradable& owner, UpgradeType type);
// The bonus text of the next level ("30 sec", "25%", "1.5"); empty when the table has no such entry.
std::string BonusText(const UpgradeData& data, int level);

}  // namespace upgrade_price
