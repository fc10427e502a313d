#pragma once
// One step of a workplace's job for the job-step workers: bring items to a relocator, or fetch items
// from one.
#include "platform/runtime/Object.h"

class ResourceRelocator;

enum class StepTypes { SupplyResource = 0, DeliverResource = 1 };

class JobStep {
public:
    StepTypes StepType() const { return _stepType; }
    void StepType(StepTypes v) { _stepType = v; }
    ResourceRelocator* TargetRelocator() const;
    void TargetRelocator(ResourceRelocator* v);

    // SupplyResource: where to bring the items; DeliverResource: where to fetch them.
    StepTypes _stepType = StepTypes::SupplyResource;
    engine::Ref<ResourceRelocator> _targetRelocator;
};
