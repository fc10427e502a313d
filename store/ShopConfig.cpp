/*
 * Registers the catalogue's records for loading by field name and implements the small pieces of
 * state that offers and sections keep in the player preferences. Each piece has its own key, made
 * from the offer's store id or the section's name plus a suffix, so the records themselves stay
 * unchanged while the player's progress moves on. Deadlines are stored as text holding local Unix
 * seconds and are stamped by the first query that needs them.
 */
#include "store/ShopConfig.h"

#include <charconv>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"

using engine::PlayerPrefs;

namespace shop {

namespace {

// Runs once during static initialization. The quoted names are what catalogue data is matched
// against, so renaming one breaks existing assets and remote JSON.
const bool shopConfigRegistered = [] {
    engine::RegisterEnum<PageLayout>({{"Vertical", PageLayout::Vertical}, {"Horizontal", PageLayout::Horizontal}});
    engine::RegisterEnum<SectionLayout>({{"Vertical", SectionLayout::Vertical}, {"Horizontal", SectionLayout::Horizontal}});
    engine::RegisterRecord<ShopItemConfig>("Shop.ShopItemConfig", [](auto& t) {
        t.field("ItemName", &ShopItemConfig::ItemName);
        t.field("ItemID", &ShopItemConfig::ItemID);
        t.field("SpriteName", &ShopItemConfig::SpriteName);
        t.field("IsLimited", &ShopItemConfig::IsLimited);
        t.field("Amount", &ShopItemConfig::Amount);
    });
    engine::RegisterRecord<ShopOfferConfig>("Shop.ShopOfferConfig", [](auto& t) {
        t.field("OfferName", &ShopOfferConfig::OfferName);
        t.field("OfferID", &ShopOfferConfig::OfferID);
        t.field("AndroidItemID", &ShopOfferConfig::AndroidItemID);
        t.field("IOSItemID", &ShopOfferConfig::IOSItemID);
        t.field("SpriteName", &ShopOfferConfig::SpriteName);
        t.field("PrefabName", &ShopOfferConfig::PrefabName);
        t.field("IsLimited", &ShopOfferConfig::IsLimited);
        t.field("OfferDuration", &ShopOfferConfig::OfferDuration);
        t.field("IsFree", &ShopOfferConfig::IsFree);
        t.field("AllItems", &ShopOfferConfig::AllItems);
    });
    engine::RegisterRecord<ShopPageSectionConfig>("Shop.ShopPageSectionConfig", [](auto& t) {
        t.field("SectionName", &ShopPageSectionConfig::SectionName);
        t.field("Layout", &ShopPageSectionConfig::Layout);
        t.field("PrefabName", &ShopPageSectionConfig::PrefabName);
        t.field("RotationDuration", &ShopPageSectionConfig::RotationDuration);
        t.field("MaxItemPerRotation", &ShopPageSectionConfig::MaxItemPerRotation);
        t.field("AllOffers", &ShopPageSectionConfig::AllOffers);
    });
    engine::RegisterRecord<ShopPageConfig>("Shop.ShopPageConfig", [](auto& t) {
        t.field("PageName", &ShopPageConfig::PageName);
        t.field("PrefabName", &ShopPageConfig::PrefabName);
        t.field("Layout", &ShopPageConfig::Layout);
        t.field("AllSections", &ShopPageConfig::AllSections);
    });
    engine::RegisterAsset<ShopConfig>(ShopConfig::kAssetName, [](auto& t) {
        t.field("ShopItemIDs", &ShopConfig::ShopItemIDs);
        t.field("ShopOfferIDs", &ShopConfig::ShopOfferIDs);
        t.field("AllPages", &ShopConfig::AllPages);
    });
    return true;
}();

// A stored deadline; 0 for text that is not a whole number, so a damaged key reads as long passed.
int64_t ReadSeconds(const std::string& key) {
    const std::string text = PlayerPrefs::GetString(key, "");
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "1700x" gives 0, as does an empty or overflowing text.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Now plus a duration in seconds, truncated to whole seconds.
int64_t DeadlineFromNow(float seconds) { return engine::SaturatingAdd(LocalSecondsNow(), engine::WholeSeconds(seconds)); }

}  // namespace

int64_t LocalSecondsNow() { return engine::DateTime::Now().ToLocalUnixSeconds(); }

ShopOfferConfig ShopOfferConfig::CloneConfig() const {
    ShopOfferConfig copy = *this;
    copy.AllItems.clear();
    for (const ShopItemConfig& item : AllItems) copy.AllItems.push_back(item.CloneConfig());
    return copy;
}

std::string ShopOfferConfig::GetStoreID() const {
    const std::string& platformId = kIOSBuild ? IOSItemID : AndroidItemID;
    // Changing the id chosen here makes the used flag and deadline stored under the old one
    // unreachable. With AndroidItemID "gold_1" the flag's key is "gold_1_IsUsed"; with it empty,
    // OfferID takes its place.
    return platformId.empty() ? OfferID : platformId;
}

bool ShopOfferConfig::IsUsed() const { return PlayerPrefs::GetInt(GetStoreID() + "_IsUsed", 0) == 1; }

void ShopOfferConfig::SetIsUsed(bool used) const { PlayerPrefs::SetInt(GetStoreID() + "_IsUsed", used ? 1 : 0); }

bool ShopOfferConfig::IsLimitedTimeFinished() const {
    const std::string key = GetStoreID() + "_LimitedTime";
    // The first query starts the clock, so asking has a lasting effect although the method is
    // const.
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, std::to_string(DeadlineFromNow(OfferDuration)));
    // LimitedTimeRemaining returns the deadline, not a difference. With a first check at 1000 and
    // a duration of 60 the deadline is 1060: the offer still holds at 1060 and is finished at
    // 1061.
    return LimitedTimeRemaining() < LocalSecondsNow();
}

int64_t ShopOfferConfig::LimitedTimeRemaining() const { return ReadSeconds(GetStoreID() + "_LimitedTime"); }

int64_t ShopPageSectionConfig::EndOfRotation() const {
    // A section without a deadline returns before anything is stored; a duration of 0.5 counts as
    // none.
    if (!HasDeadline()) return 0;
    const std::string key = SectionName + "_EndOfRotation";
    // An expired deadline is returned unchanged, and a new one is stamped only after
    // ResetEndOfRotation has removed the key. A first query at 5000 with a duration of 3600 stores
    // 8600.
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, std::to_string(DeadlineFromNow(RotationDuration)));
    return ReadSeconds(key);
}

void ShopPageSectionConfig::ResetEndOfRotation() const { PlayerPrefs::DeleteKey(SectionName + "_EndOfRotation"); }

std::string ShopPageSectionConfig::CachedOffers() const { return PlayerPrefs::GetString(SectionName + "_CachedOffers", ""); }

void ShopPageSectionConfig::SetCachedOffers(const std::string& text) const {
    PlayerPrefs::SetString(SectionName + "_CachedOffers", text);
}

std::shared_ptr<ShopConfig> ShopConfig::FromJson(const std::string& json, std::string& error) {
    return engine::AssetFromJsonText<ShopConfig>(json, "ShopConfigValues", error);
}

}  // namespace shop
