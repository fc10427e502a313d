#pragma once
// Sends events as app events to the social-network SDK once it reports itself initialized; until then
// they are held back in arrival order (for the whole run if it never initializes).
#include <vector>

#include "services/analytics/BaseAnalyticsProvider.h"

namespace pelk {

class FacebookAnalyticsProvider : public BaseAnalyticsProvider {
public:
    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override;
    bool IsInitCompleted() override;
    void LogEvent(const PelkAnalyticsEvent& event) override;

    size_t CachedEventCount() const { return _eventCache.size(); }

private:
    void OnReady();

    ManagerInitializationEvent _initialized;
    bool _isInitialized = false;
    std::vector<PelkAnalyticsEvent> _eventCache;
};

}  // namespace pelk
