/*
 * Opens and closes the store from the keyboard and logs the purchase attempts that ShopController
 * raises.
 */
#include "store/Demo.h"

#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "store/ShopController.h"

namespace shop {

void Demo::Start() {
    // The subscription is owned by this component, so no matching Remove is needed when the
    // component is destroyed.
    ShopController::PurchaseAttemptEvent.Add(*this, [](const ShopOfferConfig& offer, const std::vector<ShopItemConfig>& items, bool) {
        engine::Log::Info(offer.OfferName + " Purchased");
        for (const ShopItemConfig& item : items) engine::Log::Info(item.ItemName + " Added To Inventory");
    });
}

void Demo::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) ShopController::OpenShop(true);
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) ShopController::CloseShop(true);
}

namespace {
const bool demoRegistered = engine::RegisterComponent<Demo, engine::Component>("Demo");
}  // namespace

}  // namespace shop
