#pragma once
// The analytics service: every game event goes through LogEvent.
#include "services/contracts/IManager.h"
#include "services/contracts/PelkAnalyticsEvent.h"

namespace pelk {

class IAnalyticsManager : public IManager {
public:
    virtual void LogEvent(const PelkAnalyticsEvent& event) = 0;
};

}  // namespace pelk
