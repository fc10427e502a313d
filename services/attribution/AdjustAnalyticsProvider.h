#pragma once
// The attribution service's analytics provider: events whose id the configuration maps to a token are
// tracked by that token alone, held back in arrival order until the attribution module has finished;
// events without a token are dropped at once.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/analytics/BaseAnalyticsProvider.h"
#include "services/attribution/AdjustAttribConfiguration.h"

namespace pelk {

class AdjustAnalyticsProvider : public BaseAnalyticsProvider {
public:
    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override;
    bool IsInitCompleted() override { return _isInitialized; }
    void LogEvent(const PelkAnalyticsEvent& event) override;

    size_t CachedEventCount() const { return _eventCache.size(); }
    // The token of an event id, or null.
    const std::string* TokenOf(const std::string& eventId) const;

private:
    void OnReady();

    ManagerInitializationEvent _initialized;
    std::shared_ptr<AdjustAttribConfiguration> _attribConfiguration;
    bool _isInitialized = false;
    std::map<std::string, std::string> _adjustEventMap;
    std::vector<PelkAnalyticsEvent> _eventCache;
};

}  // namespace pelk
