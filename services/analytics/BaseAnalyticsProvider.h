#pragma once
// One analytics vendor behind the fan-out: it adapts each event to its SDK and, where the SDK needs
// time to start, holds events back in arrival order until it is ready.
#include <functional>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "services/contracts/Callbacks.h"
#include "services/contracts/PelkAnalyticsEvent.h"

namespace pelk {

class BaseAnalyticsProvider : public engine::Component {
public:
    virtual ManagerInitializationEvent& Initialized() = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitCompleted() = 0;
    virtual void LogEvent(const PelkAnalyticsEvent& event) = 0;

protected:
    // Checks `ready` once per frame (the first time at once) and calls `onReady` when it first holds.
    void WaitUntilReady(std::function<bool()> ready, std::function<void()> onReady);
    // Sends the held-back events through LogEvent in arrival order and empties the cache.
    void FlushCache(std::vector<PelkAnalyticsEvent>& cache);

private:
    engine::Routine ReadyRoutine(std::function<bool()> ready, std::function<void()> onReady);
};

}  // namespace pelk
