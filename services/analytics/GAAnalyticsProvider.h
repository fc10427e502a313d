#pragma once
// Sends each event as one design event: the id, then ":" and each parameter's value (blanks removed),
// except the parameter "user-id". It is ready at once and never holds events back.
#include "services/analytics/BaseAnalyticsProvider.h"

namespace pelk {

class GAAnalyticsProvider : public BaseAnalyticsProvider {
public:
    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override;
    bool IsInitCompleted() override { return _isInitialized; }
    void LogEvent(const PelkAnalyticsEvent& event) override;

    // The design-event id an event becomes.
    static std::string DesignEventId(const PelkAnalyticsEvent& event);

private:
    ManagerInitializationEvent _initialized;
    bool _isInitialized = false;
};

}  // namespace pelk
