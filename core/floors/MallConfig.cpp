/*
 * Registers the config types with the serializer at static initialization and finds venue and
 * idle-box configs by a linear search through their lists. The returned pointers stay owned by the
 * config's shared pointers.
 */
#include "core/floors/MallConfig.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool mallConfigRegistered = [] {
    RegisterAsset<VenueConfigBase>("VenueConfigBase", [](auto& t) { t.field("_id", &VenueConfigBase::_id); });
    RegisterAsset<MallConfig>("MallConfig", [](auto& t) {
        t.field("_id", &MallConfig::_id);
        t.field("_shopConfigs", &MallConfig::_shopConfigs);
        t.field("_idleShopConfigs", &MallConfig::_idleShopConfigs);
    });
    return true;
}();

VenueConfigBase* FirstWithId(const std::vector<std::shared_ptr<VenueConfigBase>>& list, const std::string& id) {
    // Empty slots in an authored list are skipped, and with duplicate ids the earlier entry wins.
    for (auto& c : list)
        if (c && c->Id() == id) return c.get();
    return nullptr;
}

}  // namespace

VenueConfigBase* MallConfig::GetShopConfigById(const std::string& id) const { return FirstWithId(_shopConfigs, id); }

VenueConfigBase* MallConfig::GetIdleShopConfigById(const std::string& id) const {
    return FirstWithId(_idleShopConfigs, id);
}
