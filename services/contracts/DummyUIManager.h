#pragma once
// Stands in for a missing UI module.
#include "services/contracts/IUIManager.h"

namespace pelk {

class DummyUIManager final : public IUIManager {
public:
    ManagerInitializationEvent& Initialized() override { return initialized_; }
    void Initialize() override;
    bool IsInitalized() const override { return false; }
    void LevelEnd();

private:
    ManagerInitializationEvent initialized_;  // kept, never raised
};

}  // namespace pelk
