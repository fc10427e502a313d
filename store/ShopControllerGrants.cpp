// The store's purchases as the game manager grants them.
#include "store/ShopController.h"

namespace shop {

void ShopController::SubscribePurchases(const engine::Object& owner, StorePurchaseHandler handler) {
    // Removing the owner's earlier handler first means subscribing again replaces it, so one
    // attempt never reaches the same owner twice.
    PurchaseAttemptEvent.Remove(owner);
    PurchaseAttemptEvent.Add(owner, [handler = std::move(handler)](const ShopOfferConfig& offer,
                                                                   const std::vector<ShopItemConfig>& items, bool result) {
        // A refused attempt carries no items, so the handler then gets an empty list together with
        // false.
        std::vector<StoreGrantItem> grants;
        grants.reserve(items.size());
        for (const ShopItemConfig& item : items) grants.push_back({item.ItemName, item.ItemID, item.Amount});
        handler(offer.OfferName, grants, result);
    });
}

}  // namespace shop
