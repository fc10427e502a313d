#pragma once
// The base of the five service contracts. The root calls Initialize once on each chosen manager,
// before any module starts.
#include "services/contracts/Callbacks.h"

namespace pelk {

class IManager {
public:
    virtual ~IManager() = default;
    // Raised when the manager has finished initializing (add and remove handlers on it).
    virtual ManagerInitializationEvent& Initialized() = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitalized() const = 0;
    virtual void Dispose() {}
};

}  // namespace pelk
