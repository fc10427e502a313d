#pragma once
// The configuration of one mall: its id and the configurations of its venues and idle cash boxes.
#include <memory>
#include <string>
#include <vector>

#include "core/floors/VenueConfigBase.h"
#include "platform/runtime/Asset.h"

class MallConfig : public engine::Asset {
public:
    std::string _id;
    std::vector<std::shared_ptr<VenueConfigBase>> _shopConfigs;
    std::vector<std::shared_ptr<VenueConfigBase>> _idleShopConfigs;

    const std::string& Id() const { return _id; }
    const std::vector<std::shared_ptr<VenueConfigBase>>& ShopConfigs() const { return _shopConfigs; }
    const std::vector<std::shared_ptr<VenueConfigBase>>& IdleShopConfigs() const { return _idleShopConfigs; }

    // The first entry with that id, or none.
    VenueConfigBase* GetShopConfigById(const std::string& id) const;
    VenueConfigBase* GetIdleShopConfigById(const std::string& id) const;
};
