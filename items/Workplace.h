#pragma once
// A place the older job-step workers are assigned to. Its job steps belong to those workers and are
// not kept here.
#include <vector>

#include "platform/runtime/Component.h"

class Workplace : public engine::Component {
public:
    void Update() override;

    int WorkerCapacity() const { return _workerCapacity; }
    void WorkerCapacity(int v) { _workerCapacity = v; }
    int Priority() const { return _priority; }
    void Priority(int v) { _priority = v; }
    std::vector<engine::Ref<engine::Component>>& Workers() { return workers; }

    int _workerCapacity = 0;
    std::vector<engine::Ref<engine::Component>> workers;
    int _priority = 0;
};
