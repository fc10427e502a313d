#pragma once
// The player's upgrade list, authored with the scenes; the game manager holds the one instance.
#include <memory>
#include <vector>

#include "core/upgrades/UpgradeConfig.h"
#include "platform/runtime/Asset.h"

class PlayerConfig : public engine::Asset {
public:
    std::vector<std::shared_ptr<UpgradeConfig>> _upgrades;

    const std::vector<std::shared_ptr<UpgradeConfig>>& Upgrades() const { return _upgrades; }
    // The first entry whose data's type is `type`, or none.
    UpgradeConfig* GetUpgradeConfigByType(UpgradeType type) const;
};
