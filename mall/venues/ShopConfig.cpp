/*
 * Registers the venue tuning type with its fields and finds an upgrade by its type.
 */
#include "mall/venues/ShopConfig.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool shopConfigRegistered = RegisterAsset<ShopConfig, VenueConfigBase>("VenueShopConfig", [](auto& t) {
    t.field("_id", &ShopConfig::_id);
    t.field("_baseCustomerConsumeDuration", &ShopConfig::_baseCustomerConsumeDuration);
    t.field("_baseSupplyDuration", &ShopConfig::_baseSupplyDuration);
    t.field("_baseWorkerSpeed", &ShopConfig::_baseWorkerSpeed);
    t.field("_baseWorkerStack", &ShopConfig::_baseWorkerStack);
    t.field("_upgrades", &ShopConfig::_upgrades);
});
}  // namespace

// Scans in list order and skips empty entries, so where two upgrades share a type the later one is
// never returned.
UpgradeConfig* ShopConfig::GetUpgradeConfigByType(UpgradeType type) const {
    for (const auto& u : _upgrades)
        if (u && u->Data().Type == type) return u.get();
    return nullptr;
}
