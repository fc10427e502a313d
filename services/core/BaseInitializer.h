#pragma once
// Base of every service module: a component that names its key, the keys that must have finished
// before it may start, and its start step. The root (PelkCore) starts it once its dependencies are
// done; the module calls FinalizeInit when its start is complete, from within InitStep or later.
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"
#include "services/contracts/Callbacks.h"
#include "services/core/PelkModuleKey.h"

namespace pelk {

class BaseInitializer : public engine::Component {
public:
    enum class InitStatus : int32_t { NotStarted = 0, Pending = 1, Finished = 2 };

    // Raised with this module once it has finished.
    ModuleInitializationEvent ModuleInitialized;

    virtual PelkModuleKey ModuleKey() const = 0;
    // A fresh list on every call.
    virtual std::vector<PelkModuleKey> ModuleDependencies() const = 0;

    InitStatus Status() const { return status_; }
    bool Finalized() const { return status_ == InitStatus::Finished; }

    // False (and nothing happens) unless the module has not started yet; else Pending, then InitStep.
    bool StartInit();
    // Finished, then ModuleInitialized with this module.
    void FinalizeInit();

protected:
    virtual void InitStep() = 0;

private:
    InitStatus status_ = InitStatus::NotStarted;
};

}  // namespace pelk
