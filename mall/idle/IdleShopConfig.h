#pragma once
// The tuning of one idle cash box: its cap, its offline rate and the two upgrades that raise them.
#include <memory>
#include <vector>

#include "core/floors/VenueConfigBase.h"
#include "core/upgrades/UpgradeConfig.h"

class IdleShopConfig : public VenueConfigBase {
public:
    int _maxCash = 0;
    int _generationRate = 0;  // cash per second while the game is closed
    std::vector<std::shared_ptr<UpgradeConfig>> _upgrades;

    int MaxCash() const { return _maxCash; }
    int GenerationRate() const { return _generationRate; }
    const std::vector<std::shared_ptr<UpgradeConfig>>& Upgrades() const { return _upgrades; }
    // The first upgrade of that type, or none.
    UpgradeConfig* GetUpgradeConfigByType(UpgradeType type) const;
};
