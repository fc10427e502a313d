#pragma once
// Sends events to the app-analytics backend once its module (FirebaseWrapper) has finished; until then
// they are held back in arrival order. Hyphens in event names and parameter keys become underscores.
#include <vector>

#include "services/analytics/BaseAnalyticsProvider.h"

namespace pelk {

class FirebaseAnalyticsProvider : public BaseAnalyticsProvider {
public:
    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override;
    bool IsInitCompleted() override { return _isInitalized; }
    void LogEvent(const PelkAnalyticsEvent& event) override;

    size_t CachedEventCount() const { return _eventCache.size(); }

private:
    void OnReady();

    ManagerInitializationEvent _initialized;
    bool _isInitalized = false;
    std::vector<PelkAnalyticsEvent> _eventCache;
};

}  // namespace pelk
