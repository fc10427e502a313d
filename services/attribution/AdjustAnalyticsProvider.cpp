/*
 * Forwards events to the attribution SDK as bare tokens, looked up in a table that Initialize
 * builds from the configuration asset. LogEvent drops an event without a token, caches a mapped
 * one until the AppsFlyerWrapper module has finalized, and tracks it directly afterwards.
 * Initialize has to run before the first LogEvent, because until then the table is empty and
 * nothing is kept.
 */
#include "services/attribution/AdjustAnalyticsProvider.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/AttributionSdk.h"
#include "services/core/PelkCore.h"

namespace pelk {

using engine::Log;

void AdjustAnalyticsProvider::Initialize() {
    _eventCache.clear();
    _attribConfiguration = engine::Resources::Load<AdjustAttribConfiguration>(AdjustAttribConfiguration::ResourcePath);
    _adjustEventMap.clear();
    if (_attribConfiguration) {
        // An event id listed twice keeps the token of its last entry.
        for (const AdjustEventEntry& e : _attribConfiguration->AdjustEvents()) _adjustEventMap[e.EventId] = e.AdjustEventToken;
    } else {
        Log::Error("[Adjust] No attribution configuration is found: no event has a token, so none is forwarded.");
    }
    WaitUntilReady(
        [] {
            PelkCore* core = PelkCore::Instance();
            return core && core->IsModuleFinalized(PelkModuleKey::AppsFlyerWrapper);
        },
        [this] { OnReady(); });
}

void AdjustAnalyticsProvider::OnReady() {
    // Raised before the flush, since LogEvent caches while it is false.
    _isInitialized = true;
    _initialized.Invoke();
    Log::Info(engine::Format::Compose("Adjust is ready. Cached Events: {0}", _eventCache.size()));
    FlushCache(_eventCache);
}

// The result points into _adjustEventMap, so it must not be kept across Initialize, which clears
// the map.
const std::string* AdjustAnalyticsProvider::TokenOf(const std::string& eventId) const {
    auto it = _adjustEventMap.find(eventId);
    return it == _adjustEventMap.end() ? nullptr : &it->second;
}

void AdjustAnalyticsProvider::LogEvent(const PelkAnalyticsEvent& event) {
    const std::string* token = TokenOf(event.EventId);
    // Tested before readiness, so _eventCache holds only events that have a token.
    if (!token) {
        Log::Info("[Adjust] Can not find event. Id: " + engine::LogExcerpt(event.EventId));
        return;
    }
    if (!_isInitialized) {
        _eventCache.push_back(event);
        return;
    }
    Log::Info("[Adjust] Found event. Id: " + engine::LogExcerpt(event.EventId) + ", token: " + *token);
    // The event's parameters are not passed on.
    engine::AttributionSdk::Get().TrackEvent(*token);
}

namespace {
const bool AdjustAnalyticsProviderRegistered =
    engine::RegisterComponent<AdjustAnalyticsProvider, BaseAnalyticsProvider>("AdjustAnalyticsProvider");
}  // namespace

}  // namespace pelk
