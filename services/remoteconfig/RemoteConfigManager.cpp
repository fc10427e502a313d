/*
 * Answers typed lookups by key from three layers: values activated from the backend, values parsed
 * from the local asset, and the default the caller passes. Initialize fills the local layer;
 * InitStep then hands the same texts to the backend as its defaults and starts a chain of
 * continuations from fetch to activation. The chain ends by raising the initialized event whether
 * or not the backend delivered. The getters share Read, which picks the layer from _mode, so calls
 * made before activation get local values or defaults.
 */
#include "services/remoteconfig/RemoteConfigManager.h"

#include <type_traits>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/RemoteConfigBackend.h"

namespace pelk {

using engine::Log;

namespace {
constexpr uint64_t kFetchTimeoutMs = 60000;
constexpr uint64_t kMinimumFetchIntervalMs = 1800000;  // 30 minutes
}  // namespace

void RemoteConfigManager::Initialize() {
    _isInitialized = false;
    _mode = RemoteConfigMode::Local;
    _remoteConfiguration = engine::Resources::Load<RemoteConfiguration>(RemoteConfiguration::ResourcePath);
    if (!_remoteConfiguration) {
        Log::Error(
            "[PELK][REMOTE] No remote configuration is found in the project. Please create one under the path "
            "\"Resources/PelkConfigs\" with the default name.");
        _mode = RemoteConfigMode::DefaultParameter;
        return;
    }
    _localVariables.clear();
    _defaults.clear();
    for (const RemoteVariable& authored : _remoteConfiguration->Variables) {
        // Only the authored text and type count: Make parses the text again, and the parsed fields
        // stored in the asset are ignored. An authored "30" of type Float becomes 30.0.
        auto parsed = RemoteVariable::Make(authored.Key, authored.StringValue, authored.UpdateOnRefresh, authored.Type);
        // A key is taken only once it has parsed, so if its first entry is malformed, a later
        // entry with the same key can still supply it.
        if (!parsed || _localVariables.count(authored.Key)) {
            // A repeated key keeps the first one.
            Log::Error("[PELK][REMOTE] Could not parse '" + engine::LogExcerpt(authored.Key) + "' value into " +
                       ToString(authored.Type) + ". Value: '" + engine::LogExcerpt(authored.StringValue) + "'");
            continue;
        }
        _localVariables.emplace(authored.Key, *parsed);
        _defaults.emplace(authored.Key, authored.StringValue);
    }
    Log::Info("[PELK][REMOTE] Setting default values.");
}

void RemoteConfigManager::InitStep() {
    _firInstance = engine::RemoteConfigBackend::DefaultInstance();
    if (!_firInstance)
        Log::Warning("[PELK][REMOTE] No Firebase configuration found in project. Can't start Firebase.");
    Log::Info("[PELK][REMOTE] Fetching remote tasks.");

    // Without a backend there is nothing to wait for, so startup finishes within this call.
    if (!_firInstance) {
        _isInitialized = true;
        _initialized.Invoke();
        FinalizeInit();
        _mode = RemoteConfigMode::Local;
        return;
    }

    const bool debug = _remoteConfiguration && _remoteConfiguration->DebugMode;
    // The continuations may run after this manager is gone. They hold only a weak reference to
    // _alive, which expires with the manager, and test it before touching this.
    std::weak_ptr<bool> alive = _alive;
    _firInstance->SetConfigSettingsAsync({kFetchTimeoutMs, debug ? 0 : kMinimumFetchIntervalMs}, [alive] {
        if (!alive.expired()) Log::Info("[PELK][REMOTE] New configs are set.");
    });
    _firInstance->SetDefaultsAsync(_defaults, [alive] {
        if (!alive.expired()) Log::Info("[PELK][REMOTE] Defaults are set.");
    });
    // The 30 minutes here equal kMinimumFetchIntervalMs (1800000 ms / 60000 = 30), so change the
    // two together. Debug mode sets both to zero.
    _firInstance->FetchAsync(debug ? engine::TimeSpan::Zero : engine::TimeSpan::FromMinutes(30),
                             [this, alive](const engine::RemoteConfigTaskResult& r) {
                                 if (!alive.expired()) OnFetchCompleted(r.success, r.error);
                             });
    SetLastFetchUserProperty();
}

void RemoteConfigManager::SetLastFetchUserProperty() {
    // Runs before the fetch completes, so it reports the age of the previous successful fetch.
    engine::DateTime lastFetch;
    std::string value = "never";
    if (engine::DateTime::TryParseBinaryText(engine::PlayerPrefs::GetString(LastFetchDateKey, ""), lastFetch))
        value = std::to_string((engine::DateTime::Now() - lastFetch).Days());
    Log::Info("[PELK][REMOTE] Set Firebase user property for Remote Config Fetch with: " + value);
    engine::RemoteConfigBackend::SetUserProperty("last_rc_fetch", value);
}

void RemoteConfigManager::OnFetchCompleted(bool success, const std::string& error) {
    if (success) {
        // Only a successful fetch moves the stamp, so after failures the reported age keeps
        // growing.
        engine::PlayerPrefs::SetString(LastFetchDateKey, engine::DateTime::Now().ToBinaryText());
    } else {
        Log::Error("[PELK][REMOTE] Fetch task faulted with: " + error);
    }
    std::weak_ptr<bool> alive = _alive;
    if (!_firInstance) return;
    // Activation is tried after a failed fetch too, because values fetched earlier may still be
    // waiting to be applied. The fetch result travels along so that OnActivated can choose its log
    // line.
    _firInstance->ActivateAsync([this, alive, success](const engine::RemoteConfigTaskResult& r) {
        if (!alive.expired()) OnActivated(success, r.success, r.error);
    });
}

void RemoteConfigManager::OnActivated(bool fetchSucceeded, bool success, const std::string& error) {
    if (success) {
        _mode = RemoteConfigMode::Remote;
        _firKeys = _firInstance ? _firInstance->Keys() : std::set<std::string>{};
        if (!fetchSucceeded)
            Log::Info("[PELK][REMOTE] Failed to fetch new configs, but activated the most up to date values");
    } else if (fetchSucceeded) {
        // A failed fetch was already logged by OnFetchCompleted, so activation errors are reported
        // only after a good fetch.
        Log::Error("[PELK][REMOTE] Activate task faulted with: " + error);
    }
    // Startup completes on failure as well; _mode then keeps its earlier value. The flag is set
    // before the event so that listeners already see the manager as initialized.
    _isInitialized = true;
    _initialized.Invoke();
    FinalizeInit();
}

bool RemoteConfigManager::HasKey(const std::string& key) const {
    // Neither the mode nor the type is checked, so a true answer does not promise that a getter
    // will find a usable value.
    return _localVariables.count(key) != 0 || (_firKeys && _firKeys->count(key) != 0);
}

template <class T>
T RemoteConfigManager::Read(const std::string& key, T defaultValue, const char* typeName) {
    // Types must match exactly, with no conversion: GetInt on a key authored as Float "30" returns
    // the caller's default, not 30.
    auto local = [&]() -> T {
        auto it = _localVariables.find(key);
        if (it == _localVariables.end()) return defaultValue;
        const RemoteVariable& v = it->second;
        if constexpr (std::is_same_v<T, bool>) {
            if (v.Type == RemoteVariableType::Bool) return v.BooleanValue;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            if (v.Type == RemoteVariableType::Int) return v.IntegerValue;
        } else if constexpr (std::is_same_v<T, float>) {
            if (v.Type == RemoteVariableType::Float) return v.FloatValue;
        } else {
            if (v.Type == RemoteVariableType::String) return v.StringValue;
        }
        return defaultValue;
    };

    switch (_mode) {
        case RemoteConfigMode::DefaultParameter:
            return defaultValue;
        case RemoteConfigMode::Local:
            return local();
        case RemoteConfigMode::Remote:
            break;
    }

    // Remote mode still falls back to the local value for a key the backend did not list, or when
    // nothing has been activated yet, which SetMode makes possible.
    if (!_firKeys || !_firKeys->count(key) || !_firInstance) return local();
    const engine::RemoteConfigValue value = _firInstance->GetValue(key);
    bool ok = true;
    T result = defaultValue;
    if constexpr (std::is_same_v<T, bool>) {
        ok = value.TryBooleanValue(result);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        int64_t v = 0;
        ok = value.TryLongValue(v);
        result = static_cast<int32_t>(v);  // cut to 32 bits
    } else if constexpr (std::is_same_v<T, float>) {
        double v = 0;
        ok = value.TryDoubleValue(v);
        result = static_cast<float>(v);
    } else {
        result = value.StringValue();
    }
    if (ok) return result;
    // A backend value that does not convert yields the caller's default; the local value is not
    // tried here.
    Log::Warning("[PELK][REMOTE]" + key + " can not be parsed into '" + typeName + "'. Returning the default value.");
    return defaultValue;
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) { return Read(key, defaultValue, "bool"); }
int32_t RemoteConfigManager::GetInt(const std::string& key, int32_t defaultValue) {
    return Read(key, defaultValue, "int");
}
float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) {
    return Read(key, defaultValue, "float");
}
std::string RemoteConfigManager::GetString(const std::string& key, const std::string& defaultValue) {
    return Read(key, defaultValue, "string");
}

namespace {
const bool RemoteConfigManagerRegistered =
    engine::RegisterComponent<RemoteConfigManager, BaseInitializer>("RemoteConfigManager");
}  // namespace

}  // namespace pelk
