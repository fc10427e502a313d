#pragma once
// Run totals of the hired workers, published for the headless summary: "workers.count" (workers on the
// loaded floors), "workers.deliveries" (units they handed to drop zones) and "workers.automatedEarnings"
// (what customers paid for worker-carried items over the last minute).
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/WorldSystem.h"

class WorkerController;

class WorkerTally : public engine::WorldSystem {
public:
    explicit WorkerTally(engine::World& world);
    static WorkerTally& Get();  // of the current world

    void Track(WorkerController& worker);
    void AddDeliveries(int units) { deliveries_ += units; }
    int count() const;
    int deliveries() const { return deliveries_; }

private:
    std::vector<engine::Ref<WorkerController>> workers_;
    int deliveries_ = 0;
};
