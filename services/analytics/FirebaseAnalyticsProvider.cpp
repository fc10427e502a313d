/*
 * Forwards analytics events to the app-analytics backend, but not before the FirebaseWrapper
 * module has finalized. Initialize starts the wait for that module, OnReady ends it by flushing
 * _eventCache, and LogEvent chooses between cache and backend by _isInitalized. Names are
 * rewritten only at sending, so cached events keep their original ids.
 */
#include "services/analytics/FirebaseAnalyticsProvider.h"

#include <algorithm>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/AnalyticsBackend.h"
#include "services/core/PelkCore.h"

namespace pelk {

namespace {
// Takes the text by value, so the event's own strings stay as they are: "level-up" gives
// "level_up".
std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), '-', '_');
    return text;
}
}  // namespace

void FirebaseAnalyticsProvider::Initialize() {
    engine::Log::Info("[PROVIDER] Firebase Init Started");
    _eventCache.clear();
    WaitUntilReady(
        [] {
            // No core yet counts as not ready, so the wait goes on.
            PelkCore* core = PelkCore::Instance();
            return core && core->IsModuleFinalized(PelkModuleKey::FirebaseWrapper);
        },
        [this] { OnReady(); });
}

void FirebaseAnalyticsProvider::OnReady() {
    // Must be set before the flush: while it is false, LogEvent puts events into _eventCache.
    _isInitalized = true;
    _initialized.Invoke();
    engine::Log::Info(engine::Format::Compose("Firebase Analytics ready. Cached Events: {0}", _eventCache.size()));
    FlushCache(_eventCache);
}

void FirebaseAnalyticsProvider::LogEvent(const PelkAnalyticsEvent& event) {
    if (!_isInitalized) {
        _eventCache.push_back(event);
        return;
    }
    auto& backend = engine::AnalyticsBackend::Get();
    const std::string name = Underscored(event.EventId);
    if (!event.Parameters) {
        backend.LogEvent(name);
        return;
    }
    std::vector<engine::AnalyticsParameter> parameters;
    for (const auto& [key, value] : *event.Parameters) parameters.emplace_back(Underscored(key), value);
    backend.LogEvent(name, std::move(parameters));
}

namespace {
const bool firebaseAnalyticsProviderRegistered =
    engine::RegisterComponent<FirebaseAnalyticsProvider, BaseAnalyticsProvider>("FirebaseAnalyticsProvider");
}  // namespace

}  // namespace pelk
