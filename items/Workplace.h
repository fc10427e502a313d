#pragma once
// A place the job-step workers are assigned to: its job steps, how many workers it takes and in which
// order workers look at it (lower priority first).
#include <vector>

#include "items/JobStep.h"
#include "platform/runtime/Component.h"

class Workplace : public engine::Component {
public:
    void Update() override;

    std::vector<JobStep>& Steps() { return _steps; }
    int WorkerCapacity() const { return _workerCapacity; }
    void WorkerCapacity(int v) { _workerCapacity = v; }
    int Priority() const { return _priority; }
    void Priority(int v) { _priority = v; }
    std::vector<engine::Ref<engine::Component>>& Workers() { return workers; }

    std::vector<JobStep> _steps;
    int _workerCapacity = 0;
    std::vector<engine::Ref<engine::Component>> workers;
    int _priority = 0;
};
