/*
 * Turns each analytics event into a single design-event string for the game-analytics SDK, with no
 * waiting and no cache.
 */
#include "services/analytics/GAAnalyticsProvider.h"

#include <algorithm>

#include "platform/runtime/Serialize.h"
#include "platform/vendors/GameAnalyticsSdk.h"

namespace pelk {

void GAAnalyticsProvider::Initialize() {
    _isInitialized = true;
    _initialized.Invoke();
}

// With id "level" and the parameters "user-id" = "7" and "world" = "Ice Cave" the result is
// "level:IceCave". Keys are left out, so only their position tells the values apart.
std::string GAAnalyticsProvider::DesignEventId(const PelkAnalyticsEvent& event) {
    std::string id = event.EventId;
    if (!event.Parameters) return id;
    for (const auto& [key, value] : *event.Parameters) {
        if (key == "user-id") continue;
        std::string v = value;
        std::erase(v, ' ');
        id += ":" + v;
    }
    return id;
}

void GAAnalyticsProvider::LogEvent(const PelkAnalyticsEvent& event) {
    engine::GameAnalyticsSdk::Get().NewDesignEvent(DesignEventId(event));
}

namespace {
const bool gAAnalyticsProviderRegistered = engine::RegisterComponent<GAAnalyticsProvider, BaseAnalyticsProvider>("GAAnalyticsProvider");
}  // namespace

}  // namespace pelk
