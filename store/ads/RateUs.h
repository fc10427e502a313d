#pragma once
// The store's in-app review flow: request a review, then launch it. A completed launch counts as rated
// whatever the player did in the store's dialog; "user-rated" is then stored and the flow never runs
// again. One flow runs at a time: asking while one is under way starts nothing.
#include <functional>
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/vendors/ReviewService.h"

class RateUs : public engine::Component {
public:
    static constexpr const char* UserRatedKey = "user-rated";

    // Starts the flow on the latest created instance; `cb` is called once the review was submitted.
    static void TriggerRateFlow(std::function<void()> cb);
    static bool UserRated();
    // Flows that reached the review request this run (for the run summary).
    static int flowsStarted();
    static void ResetFlowCount();

    bool flowRunning() const { return _flow.running(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RateFlow(std::function<void()> cb);

    static engine::Ref<RateUs> _instance;
    engine::RoutineHandle _flow;
    std::shared_ptr<engine::ReviewOperation> _request;
    std::shared_ptr<engine::ReviewOperation> _launch;
};
