/*
 * Makes the global tuning readable from its asset by registering text names for two enums and for
 * the fields of GlobalConfig. The work is done by the initializers of two constants at program
 * start; no function here is called later. The values themselves are consumed elsewhere, for
 * instance by the wallet code when it doubles, records and animates earnings.
 */
#include "core/gamemanager/GlobalConfig.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
// The && runs the second registration only if the first one returns true.
const bool enums = RegisterEnum<ShopPayoutAnimationStyle>({{"Full", ShopPayoutAnimationStyle::Full},
                                                           {"Partial", ShopPayoutAnimationStyle::Partial},
                                                           {"Sprite", ShopPayoutAnimationStyle::Sprite},
                                                           {"None", ShopPayoutAnimationStyle::None}}) &&
                   RegisterEnum<EarningType>({{"None", EarningType::None},
                                              {"Customer", EarningType::Customer},
                                              {"VIP", EarningType::VIP},
                                              {"MoneyBag", EarningType::MoneyBag},
                                              {"IdleShop", EarningType::IdleShop},
                                              {"Bonus", EarningType::Bonus},
                                              {"Offline", EarningType::Offline},
                                              {"IAPCash", EarningType::IAPCash},
                                              {"Automated", EarningType::Automated},
                                              {"All", EarningType::All}});

// Declared after the enums on purpose: constants in one file are initialized in order, so the enum
// names exist before the fields that use them. The strings are the names the asset data uses, so a
// renamed member must keep its string or existing assets no longer match.
const bool globalConfigRegistered = RegisterAsset<GlobalConfig>("GlobalConfig", [](auto& t) {
    t.field("_vipCashMultiplier", &GlobalConfig::_vipCashMultiplier);
    t.field("_moneyBagTimer", &GlobalConfig::_moneyBagTimer);
    t.field("_customerRushMultiplier", &GlobalConfig::_customerRushMultiplier);
    // Should stay at 60 or more: CalculatePastEarnings drops older entries, so a smaller value
    // makes the per-minute figures cover less than a minute.
    t.field("_earningTrackDuration", &GlobalConfig::_earningTrackDuration);
    t.field("_customerMaxWaitDuration", &GlobalConfig::_customerMaxWaitDuration);
    t.field("_minIdleEarnDelay", &GlobalConfig::_minIdleEarnDelay);
    t.field("_maxIdleEarnDuration", &GlobalConfig::_maxIdleEarnDuration);
    t.field("_idleEarnFactor", &GlobalConfig::_idleEarnFactor);
    t.field("_vipDayDuration", &GlobalConfig::_vipDayDuration);
    t.field("_customerRushDuration", &GlobalConfig::_customerRushDuration);
    t.field("_doubleIncomeAffects", &GlobalConfig::_doubleIncomeAffects);
    t.field("_vipReservePrefab", &GlobalConfig::_vipReservePrefab);
    t.field("MoneyAnimThresholds", &GlobalConfig::MoneyAnimThresholds);
    t.field("MoneyAnimStyle", &GlobalConfig::MoneyAnimStyle);
    t.field("CollectibleObjectSearchRadius", &GlobalConfig::CollectibleObjectSearchRadius);
    t.field("CollectibleObjectSearchTryCount", &GlobalConfig::CollectibleObjectSearchTryCount);
    t.field("ConstructionSiteConsumeMultiplier", &GlobalConfig::ConstructionSiteConsumeMultiplier);
});
}  // namespace
