#pragma once
// Stands in for a missing analytics module: every event is written to the log as a warning.
#include "services/contracts/IAnalyticsManager.h"

namespace pelk {

class DummyAnalyticsManager final : public IAnalyticsManager {
public:
    ManagerInitializationEvent& Initialized() override { return initialized_; }
    void Initialize() override;
    bool IsInitalized() const override { return false; }
    // "[Analytics Event]: <id>" then ":<value>" per parameter, in order (keys are not written).
    void LogEvent(const PelkAnalyticsEvent& event) override;

private:
    ManagerInitializationEvent initialized_;  // kept, never raised
};

}  // namespace pelk
