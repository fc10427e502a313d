/*
 * Opens the store from a UI action bound by name, and logs an analytics event for it.
 */
#include "store/ShopTrigger.h"

#include "platform/runtime/Serialize.h"
#include "platform/ui/PersistentCall.h"
#include "services/core/PelkCore.h"
#include "store/ShopController.h"

namespace shop {

void ShopTrigger::TriggerShopUI() {
    // Before initialization the call does nothing, so no opening is logged either.
    if (!ShopController::Initialized()) return;
    ShopController::OpenShop(true);
    // Without an analytics manager the store still opens.
    if (pelk::IAnalyticsManager* analytics = pelk::PelkCore::AnalyticsManager())
        analytics->LogEvent(pelk::PelkAnalyticsEvent("ATM_Shop_Open"));
}

namespace {
const bool shopTriggerRegistered = [] {
    engine::RegisterComponent<ShopTrigger, engine::Component>("ShopTrigger");
    engine::UiActions::Register<ShopTrigger>("ShopTrigger", "TriggerShopUI", &ShopTrigger::TriggerShopUI);
    return true;
}();
}  // namespace

}  // namespace shop
