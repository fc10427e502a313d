/*
 * Passes analytics events to the social SDK and queues those that come before it is ready.
 * Initialize starts the wait, OnReady opens the way and empties the queue, and LogEvent chooses
 * between queue and SDK by _isInitialized.
 */
#include "services/analytics/FacebookAnalyticsProvider.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/SocialSdk.h"

namespace pelk {

void FacebookAnalyticsProvider::Initialize() {
    _eventCache.clear();
    WaitUntilReady([] { return engine::SocialSdk::Get().IsInitialized(); }, [this] { OnReady(); });
}

// Asks the SDK and not _isInitialized, so it can be true shortly before OnReady has run.
bool FacebookAnalyticsProvider::IsInitCompleted() { return engine::SocialSdk::Get().IsInitialized(); }

void FacebookAnalyticsProvider::OnReady() {
    // Must be set before FlushCache, which sends through LogEvent; with the flag still false, each
    // event would go back into the cache.
    _isInitialized = true;
    _initialized.Invoke();
    engine::Log::Info(engine::Format::Compose("Facebook Analytics ready. Cached Events: {0}", _eventCache.size()));
    FlushCache(_eventCache);
}

void FacebookAnalyticsProvider::LogEvent(const PelkAnalyticsEvent& event) {
    if (!_isInitialized) {
        _eventCache.push_back(event);
        return;
    }
    // Stays empty for an event without parameters, which keeps that case distinct from an empty
    // parameter list.
    std::optional<engine::SocialSdk::Parameters> parameters;
    if (event.Parameters) {
        parameters.emplace();
        for (const auto& [key, value] : *event.Parameters) parameters->emplace_back(key, value);
    }
    engine::SocialSdk::Get().LogAppEvent(event.EventId, event.Value, std::move(parameters));
}

namespace {
const bool FacebookAnalyticsProviderRegistered =
    engine::RegisterComponent<FacebookAnalyticsProvider, BaseAnalyticsProvider>("FacebookAnalyticsProvider");
}  // namespace

}  // namespace pelk
