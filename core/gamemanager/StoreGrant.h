#pragma once
// A store purchase as the game manager grants it: the offer's name and the items obtained, copied out of
// the store's catalogue records by the store itself.
#include <functional>
#include <string>
#include <vector>

struct StoreGrantItem {
    std::string ItemName;
    std::string ItemID;
    int Amount = 0;
};

// (offer name, items, result)
using StorePurchaseHandler = std::function<void(const std::string&, const std::vector<StoreGrantItem>&, bool)>;
