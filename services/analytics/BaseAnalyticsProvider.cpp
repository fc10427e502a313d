/*
 * Lets a provider wait for its SDK in a routine and then send the events it held back.
 */
#include "services/analytics/BaseAnalyticsProvider.h"

#include <utility>

#include "platform/runtime/Serialize.h"

namespace pelk {

void BaseAnalyticsProvider::WaitUntilReady(std::function<bool()> ready, std::function<void()> onReady) {
    StartRoutine(ReadyRoutine(std::move(ready), std::move(onReady)));
}

// Both functions are taken by value so that the coroutine owns them while it is suspended;
// references would dangle once WaitUntilReady had returned.
engine::Routine BaseAnalyticsProvider::ReadyRoutine(std::function<bool()> ready, std::function<void()> onReady) {
    co_await engine::WaitUntil(ready);
    onReady();
}

void BaseAnalyticsProvider::FlushCache(std::vector<PelkAnalyticsEvent>& cache) {
    // Taken out first: sending may log further events, which then go straight through.
    std::vector<PelkAnalyticsEvent> held = std::move(cache);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    cache.clear();
    for (const auto& e : held) LogEvent(e);
}

namespace {
const bool baseAnalyticsProviderRegistered = engine::RegisterComponent<BaseAnalyticsProvider, engine::Component>("BaseAnalyticsProvider");
}  // namespace

}  // namespace pelk
