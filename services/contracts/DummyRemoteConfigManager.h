#pragma once
// Stands in for a missing remote-configuration module: every read answers the caller's default, and
// it never reports itself initialized.
#include "services/contracts/IRemoteConfigManager.h"
#include "services/contracts/RemoteConfigMode.h"

namespace pelk {

class DummyRemoteConfigManager final : public IRemoteConfigManager {
public:
    ManagerInitializationEvent& Initialized() override { return initialized_; }
    void Initialize() override {}
    bool IsInitalized() const override { return false; }

    bool GetBool(const std::string&, bool defaultValue) override { return defaultValue; }
    int32_t GetInt(const std::string&, int32_t defaultValue) override { return defaultValue; }
    float GetFloat(const std::string&, float defaultValue) override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultValue) override { return defaultValue; }

    RemoteConfigMode GetMode() const { return RemoteConfigMode::DefaultParameter; }
    void SetMode(RemoteConfigMode) {}
    bool HasKey(const std::string&) const { return false; }

private:
    ManagerInitializationEvent initialized_;  // kept, never raised
};

}  // namespace pelk
