#pragma once
// The module that starts the app-analytics backend (key FirebaseWrapper): it runs the backend's
// dependency check and finishes when the answer comes, whatever it is. Remote configuration waits for it.
#include "services/core/BaseInitializer.h"

namespace pelk {

class FirebaseInitializer : public BaseInitializer {
public:
    PelkModuleKey ModuleKey() const override { return PelkModuleKey::FirebaseWrapper; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {}; }

protected:
    void InitStep() override;
};

}  // namespace pelk
