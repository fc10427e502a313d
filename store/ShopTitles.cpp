/*
 * Looks up display titles in a table asset and registers the types that asset is read into.
 */
#include "store/ShopTitles.h"

#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"

namespace shop {

std::string ShopTitles::Shown(const std::string& name) {
    // The match is exact and the first entry wins among duplicates; if the table does not load,
    // the name comes back unchanged.
    if (auto table = engine::Resources::Load<ShopTitles>(ResourcePath))
        for (const ShopTitle& t : table->titles)
            if (t.name == name) return t.title;
    return name;
}

namespace {
const bool shopTitlesRegistered = [] {
    engine::RegisterRecord<ShopTitle>("Shop.ShopTitle", [](auto& t) {
        t.field("name", &ShopTitle::name);
        t.field("title", &ShopTitle::title);
    });
    engine::RegisterAsset<ShopTitles>("ShopTitles", [](auto& t) { t.field("titles", &ShopTitles::titles); });
    return true;
}();
}  // namespace

}  // namespace shop
