#pragma once
// Price overrides per mall, venue and construction site, authored with the game scene and replaceable
// by the remote JSON "PriceConfigOverride" ({"_mallOverrides": [...]}, field names as below, enums as
// numbers). Every lookup answers the first entry with an equal key, or none; a list the JSON lacks reads
// as empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Asset.h"

enum class UpgradeType : int32_t;

class ConstructionSiteOverride {
public:
    std::string _id;
    int _overrideRewarded = 0;  // non-zero: the site opens with a rewarded ad exactly when _overridePrice > 0
    int _overridePrice = 0;

    const std::string& Id() const { return _id; }
    int OverrideRewarded() const { return _overrideRewarded; }
    int OverridePrice() const { return _overridePrice; }
};

class ResourceOverride {
public:
    std::string _resourceName;
    int _overridePrice = 0;

    const std::string& ResourceName() const { return _resourceName; }
    int OverridePrice() const { return _overridePrice; }
};

class UpgradePriceOverride {
public:
    UpgradeType _type{};
    float _scaleFactor = 0;

    UpgradeType Type() const { return _type; }
    float ScaleFactor() const { return _scaleFactor; }
};

class ShopOverride {
public:
    std::string _id;
    std::vector<int> _tierPriceOverride;
    int _individualSellPriceOverride = 0;
    std::vector<ConstructionSiteOverride> _constSiteOverrides;
    std::vector<UpgradePriceOverride> _upgradePriceOverrides;
    std::vector<ResourceOverride> _resourcePriceOverrides;
    int _idleToyMaxCashOverride = 0;

    const std::string& Id() const { return _id; }
    const std::vector<int>& TierPriceOverride() const { return _tierPriceOverride; }
    int IndividualSellPriceOverride() const { return _individualSellPriceOverride; }
    const std::vector<ConstructionSiteOverride>& ConstSiteOverrides() const { return _constSiteOverrides; }
    const std::vector<UpgradePriceOverride>& UpgradePriceOverrides() const { return _upgradePriceOverrides; }
    const std::vector<ResourceOverride>& ResourcePriceOverrides() const { return _resourcePriceOverrides; }
    int IdleToyMaxCashOverride() const { return _idleToyMaxCashOverride; }

    const ConstructionSiteOverride* GetConstructionOverrideByID(const std::string& id) const;
    const ResourceOverride* GetResourceOverrideByName(const std::string& name) const;
    const UpgradePriceOverride* GetUpgradeOverrideByType(UpgradeType type) const;
    // The tier's price; -1 for a negative tier or one at or past the end of the table.
    int GetTierPriceOverride(int tier) const;
};

class MallOverride {
public:
    std::string _id;
    std::vector<ConstructionSiteOverride> _constSiteOverrides;  // sites directly under the mall
    std::vector<ShopOverride> _shopOverrides;

    const std::string& Id() const { return _id; }
    const std::vector<ConstructionSiteOverride>& ConstSiteOverrides() const { return _constSiteOverrides; }
    const std::vector<ShopOverride>& ShopOverrides() const { return _shopOverrides; }

    const ShopOverride* GetShopOverrideByID(const std::string& id) const;
    const ConstructionSiteOverride* GetConstructionOverrideByID(const std::string& id) const;
};

class PriceConfig : public engine::Asset {
public:
    std::vector<MallOverride> _mallOverrides;

    const std::vector<MallOverride>& MallOverrides() const { return _mallOverrides; }
    const MallOverride* GetConfigByID(const std::string& id) const;

    // A fresh config read from the JSON text by field name; null with the reason in `error` when the
    // text is not a valid price config.
    static std::shared_ptr<PriceConfig> FromJson(const std::string& json, std::string& error);
};
