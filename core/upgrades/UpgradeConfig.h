#pragma once
// An upgrade data asset: the authored record and the slot category it is sold under.
#include "core/upgrades/UpgradeData.h"
#include "platform/runtime/Asset.h"

class UpgradeConfig : public engine::Asset {
public:
    UpgradeData _data;
    UpgradeCategory _category = UpgradeCategory::General;

    const UpgradeData& Data() const { return _data; }
    UpgradeCategory Category() const { return _category; }

    // The bonus at a level, the level clamped to the table. An empty table answers 0 (with a warning).
    float GetBonus(int level) const;
};
