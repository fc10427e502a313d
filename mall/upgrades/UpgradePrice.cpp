/*
 * Works out the price and bonus text of an upgrade's next level in free functions that keep no
 * state. NextBase reads the authored price, Factor picks the owner's multiplier, Scaled joins the
 * two, and Discounted then cuts the result for the advertisement button. Each step takes plain
 * values, so a caller must chain them in that order.
 */
#include "mall/upgrades/UpgradePrice.h"

#include <algorithm>
#include <cmath>

#include "core/floors/MallParts.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/upgrades/IUpgradable.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Saturating.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"

namespace upgrade_price {

bool AtMax(const UpgradeData& data, int level) {
    if (level >= data.MaxLevel) return true;
    // Widened before the addition, so the largest int cannot overflow. With three prices, level 1
    // may still buy entry 2, while level 2 counts as the maximum.
    const long long next = static_cast<long long>(level) + 1;
    return next < 0 || next >= static_cast<long long>(data.Prices.size());
}

std::optional<int> NextBase(const UpgradeData& data, int level) {
    if (AtMax(data, level)) return std::nullopt;
    return data.Prices[static_cast<size_t>(level + 1)];
}

int Scaled(int base, float factor) {
    if (!std::isfinite(factor)) factor = 1.f;
    return std::max(0, engine::TruncatedProduct(factor, base));
}

int Discounted(int price, float discount) {
    if (!(discount < 1.f)) discount = kDefaultDiscount;  // also NaN
    // A negative discount passes the check above and ends at 0 here. A price of 150 at 0.2 gives
    // 30.
    return std::max(0, engine::TruncatedProduct(discount, price));
}

float Factor(const IUpgradable& owner, UpgradeType type) {
    engine::GameObject* object = owner.GetObject();
    if (const MallShop* venue = object ? object->GetComponent<MallShop>() : nullptr)
        if (const ShopOverride* shop = GameManager::GetShopPriceOverride(venue))
            if (const UpgradePriceOverride* price = shop->GetUpgradeOverrideByType(type); price && std::isfinite(price->ScaleFactor()))
                return price->ScaleFactor();
    pelk::IRemoteConfigManager* remote = pelk::PelkCore::RemoteConfigManager();
    return remote ? remote->GetFloat("GeneralUpgradePriceCoefficient", 1.f) : 1.f;
}

std::string BonusText(const UpgradeData& data, int level) {
    const long long next = static_cast<long long>(level) + 1;
    // Checked apart from the price table, because the two tables may differ in length.
    if (next < 0 || next >= static_cast<long long>(data.BonusAmounts.size())) return {};
    const float b = data.BonusAmounts[static_cast<size_t>(next)];
    if (data.Consumable) return engine::Format::ToText(b) + " sec";
    if (data.Percentage) {
        // Rounded to hundredths of a percent: 0.15 × 100 in floats would read 15.000001.
        const double percent = std::round(static_cast<double>(b) * 10000.0) / 100.0;
        return engine::Format::Compose("{0}%", percent);
    }
    return engine::Format::ToText(b);
}

}  // namespace upgrade_price
