/*
 * Makes the price overrides loadable by field name and searches them level by level: a mall's
 * override is found by id, then its venue or site overrides, then a venue's own sites, resources,
 * upgrades and tiers. Each keyed lookup goes through one first-match search and yields null when
 * nothing matches, so a caller has to check every level before going down to the next.
 */
#include "core/floors/PriceConfig.h"

#include <algorithm>

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

// The bool exists so that the registrations run during static initialization. The quoted names are
// the keys of the stored data, so renaming one makes existing data under the old key unreadable.
const bool priceConfigRegistered = [] {
    RegisterRecord<ConstructionSiteOverride>("ConstructionSiteOverride", [](auto& t) {
        t.field("_id", &ConstructionSiteOverride::_id);
        t.field("_overrideRewarded", &ConstructionSiteOverride::_overrideRewarded);
        t.field("_overridePrice", &ConstructionSiteOverride::_overridePrice);
    });
    RegisterRecord<ResourceOverride>("ResourceOverride", [](auto& t) {
        t.field("_resourceName", &ResourceOverride::_resourceName);
        t.field("_overridePrice", &ResourceOverride::_overridePrice);
    });
    RegisterRecord<UpgradePriceOverride>("UpgradePriceOverride", [](auto& t) {
        t.field("_type", &UpgradePriceOverride::_type);
        t.field("_scaleFactor", &UpgradePriceOverride::_scaleFactor);
    });
    RegisterRecord<ShopOverride>("ShopOverride", [](auto& t) {
        t.field("_id", &ShopOverride::_id);
        t.field("_tierPriceOverride", &ShopOverride::_tierPriceOverride);
        t.field("_individualSellPriceOverride", &ShopOverride::_individualSellPriceOverride);
        t.field("_constSiteOverrides", &ShopOverride::_constSiteOverrides);
        t.field("_upgradePriceOverrides", &ShopOverride::_upgradePriceOverrides);
        t.field("_resourcePriceOverrides", &ShopOverride::_resourcePriceOverrides);
        t.field("_idleToyMaxCashOverride", &ShopOverride::_idleToyMaxCashOverride);
    });
    RegisterRecord<MallOverride>("MallOverride", [](auto& t) {
        t.field("_id", &MallOverride::_id);
        t.field("_constSiteOverrides", &MallOverride::_constSiteOverrides);
        t.field("_shopOverrides", &MallOverride::_shopOverrides);
    });
    RegisterAsset<PriceConfig>("PriceConfig", [](auto& t) { t.field("_mallOverrides", &PriceConfig::_mallOverrides); });
    return true;
}();

// Linear search shared by the keyed lookups; `get` picks the field to compare, so the same code
// serves string ids and the upgrade type. The result points into the vector itself, so it is valid
// only while the owning config lives and the list is not resized.
template <class T, class Key, class Get>
const T* FirstBy(const std::vector<T>& list, const Key& key, Get get) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return get(e) == key; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

const ConstructionSiteOverride* ShopOverride::GetConstructionOverrideByID(const std::string& id) const {
    return FirstBy(_constSiteOverrides, id, [](const ConstructionSiteOverride& e) { return e._id; });
}

const ResourceOverride* ShopOverride::GetResourceOverrideByName(const std::string& name) const {
    return FirstBy(_resourcePriceOverrides, name, [](const ResourceOverride& e) { return e._resourceName; });
}

const UpgradePriceOverride* ShopOverride::GetUpgradeOverrideByType(UpgradeType type) const {
    return FirstBy(_upgradePriceOverrides, type, [](const UpgradePriceOverride& e) { return e._type; });
}

int ShopOverride::GetTierPriceOverride(int tier) const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    // With a table of {100, 250}, tier 1 gives 250 and tier 2 gives -1.
    if (tier < 0 || tier >= static_cast<int>(_tierPriceOverride.size())) return -1;
    return _tierPriceOverride[static_cast<size_t>(tier)];
}

const ShopOverride* MallOverride::GetShopOverrideByID(const std::string& id) const {
    return FirstBy(_shopOverrides, id, [](const ShopOverride& e) { return e._id; });
}

const ConstructionSiteOverride* MallOverride::GetConstructionOverrideByID(const std::string& id) const {
    return FirstBy(_constSiteOverrides, id, [](const ConstructionSiteOverride& e) { return e._id; });
}

const MallOverride* PriceConfig::GetConfigByID(const std::string& id) const {
    return FirstBy(_mallOverrides, id, [](const MallOverride& e) { return e._id; });
}

// The result is a separate object, so pointers taken from an earlier config do not refer to it.
std::shared_ptr<PriceConfig> PriceConfig::FromJson(const std::string& text, std::string& error) {
    return AssetFromJsonText<PriceConfig>(text, "PriceConfigOverride", error);
}
