/*
 * Describes upgrade assets to the serializer and answers the bonus of a level. Registration runs
 * once during static initialisation, as the initialiser of a constant: first the enums, then the
 * record that uses one of them, then the asset that holds the record.
 */
#include "core/upgrades/UpgradeConfig.h"

#include <algorithm>

#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool upgradeConfigRegistered = [] {
    RegisterEnum<UpgradeType>({{"HireEmployee", UpgradeType::HireEmployee},
                               {"Speed", UpgradeType::Speed},
                               {"Stacking", UpgradeType::Stacking},
                               {"StackingSpeed", UpgradeType::StackingSpeed},
                               {"ExtraMoneyPerCustomer", UpgradeType::ExtraMoneyPerCustomer},
                               {"IdleShopCapacity", UpgradeType::IdleShopCapacity},
                               {"IdleShopGeneration", UpgradeType::IdleShopGeneration}});
    RegisterEnum<UpgradeCategory>(
        {{"General", UpgradeCategory::General}, {"Shop", UpgradeCategory::Shop}, {"IdleShop", UpgradeCategory::IdleShop}});
    // The texts are the field names, kept apart from the C++ members they point to: renaming a
    // member alone leaves the serialized name as it was.
    RegisterRecord<UpgradeData>("UpgradeData", [](auto& t) {
        t.field("Id", &UpgradeData::Id);
        t.field("MaxLevel", &UpgradeData::MaxLevel);
        t.field("Prices", &UpgradeData::Prices);
        t.field("BonusAmounts", &UpgradeData::BonusAmounts);
        t.field("Type", &UpgradeData::Type);
        t.field("Consumable", &UpgradeData::Consumable);
        t.field("Percentage", &UpgradeData::Percentage);
        t.field("RewardedOnly", &UpgradeData::RewardedOnly);
    });
    RegisterAsset<UpgradeConfig>("UpgradeConfig", [](auto& t) {
        t.field("_data", &UpgradeConfig::_data);
        t.field("_category", &UpgradeConfig::_category);
    });
    return true;
}();

}  // namespace

float UpgradeConfig::GetBonus(int level) const {
    const auto& bonuses = _data.BonusAmounts;
    // An empty table has to leave here: further down its upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (bonuses.empty()) {
        // An upgrade authored without bonuses has no effect at any level.
        Log::Warning("[Upgrade] " + _data.Id + " has no bonus amounts; bonus 0");
        return 0.f;
    }
    // With three bonuses the last index is 2, so level 5 reads entry 2 and level -1 reads entry 0.
    return bonuses[std::clamp(level, 0, static_cast<int>(bonuses.size()) - 1)];
}
