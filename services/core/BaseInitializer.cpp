/*
 * Moves a module one way through its states: NotStarted, Pending, Finished.
 */
#include "services/core/BaseInitializer.h"

#include "platform/runtime/Serialize.h"

namespace pelk {

bool BaseInitializer::StartInit() {
    if (status_ != InitStatus::NotStarted) return false;
    // Set before InitStep, which may finish at once; afterwards it would overwrite Finished.
    status_ = InitStatus::Pending;
    InitStep();
    return true;
}

void BaseInitializer::FinalizeInit() {
    status_ = InitStatus::Finished;
    // Handlers already see Finalized() as true.
    if (ModuleInitialized) ModuleInitialized.Invoke(*this);
}

namespace {
const bool baseInitializerRegistered = engine::RegisterComponent<BaseInitializer, engine::Component>("BaseInitializer");
}  // namespace

}  // namespace pelk
