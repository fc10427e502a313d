#pragma once
// The tuning of one venue kind: customer consume time, worker base stats and the upgrades its popup
// offers. Registered as "VenueShopConfig": the store's configuration has the same short name.
#include <memory>
#include <vector>

#include "core/floors/VenueConfigBase.h"
#include "core/upgrades/UpgradeConfig.h"
#include "core/upgrades/UpgradeType.h"

class ShopConfig : public VenueConfigBase {
public:
    float _baseCustomerConsumeDuration = 0;
    float _baseSupplyDuration = 0;  // not read by the game
    float _baseWorkerSpeed = 0;
    int _baseWorkerStack = 0;
    std::vector<std::shared_ptr<UpgradeConfig>> _upgrades;

    float CustomerConsumeDuration() const { return _baseCustomerConsumeDuration; }
    // The first upgrade of that type, or none.
    UpgradeConfig* GetUpgradeConfigByType(UpgradeType type) const;
};
