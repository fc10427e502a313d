#pragma once
// The store's catalogue: pages of sections of offers of items. Plain records read by field name from
// the scene's catalogue asset or from the remote JSON text "ShopConfigValues". The offer and section
// records also answer the values the store keeps for them in the preferences (used flag, time limit,
// rotation deadline and cached picks).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Asset.h"

namespace shop {

enum class PageLayout : int32_t { Vertical = 0, Horizontal = 1 };
enum class SectionLayout : int32_t { Vertical = 0, Horizontal = 1 };

// Whole seconds since 1970-01-01 on the device's local clock: the unit of every stored deadline.
int64_t LocalSecondsNow();

struct ShopItemConfig {
    std::string ItemName;
    std::string ItemID;
    std::string SpriteName;
    bool IsLimited = false;  // granted only once over all offers
    int Amount = 0;

    ShopItemConfig CloneConfig() const { return *this; }
};

struct ShopOfferConfig {
    // This is not an iOS build: the Android item id is the storage id when it is set.
    static constexpr bool kIOSBuild = false;

    std::string OfferName;
    std::string OfferID;
    std::string AndroidItemID;
    std::string IOSItemID;
    std::string SpriteName;
    std::string PrefabName;
    bool IsLimited = false;
    float OfferDuration = 0;  // seconds; above 0 the offer expires this long after its first check
    bool IsFree = false;
    std::vector<ShopItemConfig> AllItems;

    // A deep copy: the store never hands out its own records.
    ShopOfferConfig CloneConfig() const;
    // The id the offer's preferences are kept under.
    std::string GetStoreID() const;

    bool IsUsed() const;
    void SetIsUsed(bool used) const;
    // Stamps the deadline (now + OfferDuration) on the first call; true once it has passed.
    bool IsLimitedTimeFinished() const;
    // The stored deadline itself (local seconds), 0 when there is none or it cannot be read.
    int64_t LimitedTimeRemaining() const;
};

struct ShopPageSectionConfig {
    std::string SectionName;
    SectionLayout Layout = SectionLayout::Vertical;
    std::string PrefabName;
    float RotationDuration = -1;  // seconds; 0 or less: the picks never expire
    int MaxItemPerRotation = -1;  // 0 or less: every available offer, no rotation
    std::vector<ShopOfferConfig> AllOffers;

    bool Rotates() const { return MaxItemPerRotation > 0; }
    // Deadlines are whole seconds: a duration under one second is no deadline at all.
    bool HasDeadline() const { return RotationDuration >= 1; }
    // The rotation's deadline in local seconds, stamped now + RotationDuration when none is stored;
    // 0 for a section without a deadline.
    int64_t EndOfRotation() const;
    void ResetEndOfRotation() const;
    std::string CachedOffers() const;
    void SetCachedOffers(const std::string& text) const;
};

struct ShopPageConfig {
    std::string PageName;
    std::string PrefabName;
    PageLayout Layout = PageLayout::Vertical;
    std::vector<ShopPageSectionConfig> AllSections;
};

class ShopConfig : public engine::Asset {
public:
    std::vector<std::string> ShopItemIDs;   // for the authors only
    std::vector<std::string> ShopOfferIDs;  // for the authors only
    std::vector<ShopPageConfig> AllPages;

    // The asset type's registered name; the venue configuration owns the plain "ShopConfig".
    static constexpr const char* kAssetName = "Shop.ShopConfig";

    // A fresh catalogue from JSON text; null with the reason in `error` when it is not one.
    static std::shared_ptr<ShopConfig> FromJson(const std::string& json, std::string& error);
};

}  // namespace shop
