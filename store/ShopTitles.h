#pragma once
// What the store shows for the catalogue's names. Offer, item and section names stay the catalogue's
// own (logs, keys and the grant toast use them); the window and the promotions show the title this
// table gives a name, and the name itself for one the table lacks (a remote catalogue's new offers).
#include <string>
#include <vector>

#include "platform/runtime/Asset.h"

namespace shop {

struct ShopTitle {
    std::string name;
    std::string title;
};

class ShopTitles : public engine::Asset {
public:
    static constexpr const char* ResourcePath = "Shop/ShopTitles";
    std::vector<ShopTitle> titles;

    // The shown text of a catalogue name, from the table at ResourcePath.
    static std::string Shown(const std::string& name);
};

}  // namespace shop
