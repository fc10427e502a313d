/*
 * Registers job steps and workplaces for serialization and clears lost workers out of the list on
 * each update.
 */
#include "items/Workplace.h"

#include "items/ResourceRelocator.h"
#include "platform/runtime/Serialize.h"

namespace {
const bool stepTypesRegistered = engine::RegisterEnum<StepTypes>(
    {{"SupplyResource", StepTypes::SupplyResource}, {"DeliverResource", StepTypes::DeliverResource}});
const bool stepRegistered = engine::RegisterRecord<JobStep>("JobStep", [](auto& t) {
    t.field("_stepType", &JobStep::_stepType);
    t.field("_targetRelocator", &JobStep::_targetRelocator);
});
const bool workplaceRegistered = engine::RegisterComponent<Workplace, engine::Component>("Workplace", [](auto& t) {
    t.field("_steps", &Workplace::_steps);
    // The range belongs to the registered field; the WorkerCapacity setter stores its value as
    // given.
    t.field("_workerCapacity", &Workplace::_workerCapacity, engine::FieldRange{0, 1000});
    t.field("_priority", &Workplace::_priority);
});
}  // namespace

void Workplace::Update() {
    // A reference tests false when its worker no longer exists. Without this the list's size would
    // keep counting such workers; until the next update it may still hold them.
    std::erase_if(workers, [](const engine::Ref<engine::Component>& w) { return !w; });
}

ResourceRelocator* JobStep::TargetRelocator() const { return _targetRelocator.get(); }
void JobStep::TargetRelocator(ResourceRelocator* v) { _targetRelocator.reset(v); }
