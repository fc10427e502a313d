#pragma once
// The remote-configuration module: typed tuning values by key. Once a fetch has been activated the
// backend's value answers for every key it knows; otherwise (and for other keys) the local asset
// "PelkConfigs/RemoteConfiguration" answers when it holds the key with the type asked for; otherwise
// the caller's default does. It starts once the backend module (FirebaseWrapper) has finished.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/contracts/IRemoteConfigManager.h"
#include "services/contracts/RemoteConfigMode.h"
#include "services/core/BaseInitializer.h"
#include "services/remoteconfig/RemoteConfiguration.h"
#include "services/remoteconfig/RemoteVariable.h"

namespace engine {
class RemoteConfigBackend;
}

namespace pelk {

class RemoteConfigManager : public BaseInitializer, public IRemoteConfigManager {
public:
    static constexpr const char* LastFetchDateKey = "pelk-last-config-fetch";

    PelkModuleKey ModuleKey() const override { return PelkModuleKey::RemoteConfigManager; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {PelkModuleKey::FirebaseWrapper}; }

    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override;
    bool IsInitalized() const override { return _isInitialized; }

    bool GetBool(const std::string& key, bool defaultValue) override;
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;

    RemoteConfigMode GetMode() const { return _mode; }
    void SetMode(RemoteConfigMode mode) { _mode = mode; }
    // A local key, or a key of the activated backend values.
    bool HasKey(const std::string& key) const;

    // Views for diagnostics and tests.
    const std::map<std::string, RemoteVariable>& LocalVariables() const { return _localVariables; }
    const std::map<std::string, std::string>& Defaults() const { return _defaults; }

protected:
    void InitStep() override;

private:
    void OnFetchCompleted(bool success, const std::string& error);
    void OnActivated(bool fetchSucceeded, bool success, const std::string& error);
    void SetLastFetchUserProperty();
    template <class T>
    T Read(const std::string& key, T defaultValue, const char* typeName);

    ManagerInitializationEvent _initialized;
    std::map<std::string, RemoteVariable> _localVariables;
    std::map<std::string, std::string> _defaults;
    RemoteConfigMode _mode = RemoteConfigMode::Local;
    std::shared_ptr<RemoteConfiguration> _remoteConfiguration;
    bool _isInitialized = false;
    engine::RemoteConfigBackend* _firInstance = nullptr;
    std::optional<std::set<std::string>> _firKeys;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // guards the backend's continuations
};

}  // namespace pelk
