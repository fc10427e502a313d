#pragma once
// The module that starts the game-analytics SDK (key GameAnalyticsWrapper) once consent has finished;
// it finishes inside its own start.
#include "services/core/BaseInitializer.h"

namespace pelk {

class GAInitializer : public BaseInitializer {
public:
    PelkModuleKey ModuleKey() const override { return PelkModuleKey::GameAnalyticsWrapper; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {PelkModuleKey::ConsentInitializer}; }

protected:
    void InitStep() override;
};

}  // namespace pelk
