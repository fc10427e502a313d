/*
 * Registers the tuning asset and finds an upgrade by type with a linear search that skips empty
 * slots and gives null when nothing matches.
 */
#include "mall/idle/IdleShopConfig.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool idleShopConfigRegistered = RegisterAsset<IdleShopConfig, VenueConfigBase>("IdleShopConfig", [](auto& t) {
    t.field("_id", &IdleShopConfig::_id);
    t.field("_maxCash", &IdleShopConfig::_maxCash);
    t.field("_generationRate", &IdleShopConfig::_generationRate);
    t.field("_upgrades", &IdleShopConfig::_upgrades);
});
}  // namespace

// The returned pointer does not own the upgrade; the config's list keeps it alive.
UpgradeConfig* IdleShopConfig::GetUpgradeConfigByType(UpgradeType type) const {
    for (const auto& u : _upgrades)
        if (u && u->Data().Type == type) return u.get();
    return nullptr;
}
