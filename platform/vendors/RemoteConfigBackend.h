#pragma once
// Stand-in for the remote-configuration side of the app-analytics backend: settings, defaults, fetch,
// activation, the active key list and typed value reads. The analytics side of the same backend (events,
// user properties) is AnalyticsBackend.
//
// The values a fetch finds come from a JSON object (key -> value; numbers, bools and texts as their
// text, objects and arrays as their JSON text), normally <data dir>/remote-config.json or the file
// given with --remote-config; without one a fetch finds no keys. Fetch and activation results and the
// latency of every continuation are settable. Continuations run on the main thread, on a later frame.
// A fetch whose latency exceeds the fetch time-out of the settings in force fails at the time-out.
//
// One backend per world (`RemoteConfigBackend::Get()`); a new one starts from `DefaultSettings()`, which
// the app fills from its command line through `ConfigureFromFile` and `Configure`.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/TimeSpan.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

// The outcome of one asynchronous call.
struct RemoteConfigTaskResult {
    bool success = true;
    std::string error;  // set when the call failed
};

// One value as the backend holds it, with the SDK's conversions (each can fail).
class RemoteConfigValue {
public:
    enum class Source { Static, Default, Remote };
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    Source source() const { return source_; }
    // "true", "t", "yes", "y", "on", "1" and "false", "f", "no", "n", "off", "0", in any letter case.
    bool TryBooleanValue(bool& out) const;
    // The whole text as a decimal number, invariant culture.
    bool TryDoubleValue(double& out) const;
    // The whole text as a signed 64-bit decimal integer.
    bool TryLongValue(int64_t& out) const;

private:
    std::string text_;
    Source source_ = Source::Static;
};

struct RemoteConfigSettings {
    uint64_t FetchTimeoutInMilliseconds = 60000;
    uint64_t MinimumFetchIntervalInMilliseconds = 43200000;
    bool operator==(const RemoteConfigSettings&) const = default;
};

class RemoteConfigBackend : public WorldSystem {
public:
    struct Settings {
        bool configured = true;       // false: DefaultInstance() fails, as in a project without the backend
        bool fetchSucceeds = true;
        std::string fetchError = "Fetch failed: the backend is unreachable.";
        bool activateSucceeds = true;
        std::string activateError = "Activation failed.";
        double latencySeconds = 0;    // real time before each continuation (it always waits a frame)
        // What a fetch finds, in key order.
        std::map<std::string, std::string> remoteValues;
        // An earlier run already fetched `remoteValues` without activating them, so an activation after a
        // failed fetch still finds them (the backend keeps fetched values across launches).
        bool earlierFetch = false;
    };

    static Settings& DefaultSettings();
    // Applies "unconfigured,fetch=fail,fetch-error=TEXT,activate=fail,activate-error=TEXT,latency=0.5,
    // earlier-fetch" to the defaults (and to the current world's backend, if any). "earlier-fetch" makes
    // the file's values wait as if fetched by an earlier run. Empty on success, else the problem.
    static std::string Configure(std::string_view options);
    // Reads the values a fetch finds from a JSON file into the defaults (and the current world's
    // backend). A missing file means no remote keys and is no error; a broken one logs an error, leaves
    // no remote keys and returns the problem. Broken includes larger than MaxFileBytes and, with
    // `streams` (a pipe such as the shell's <(...) is read too), a pipe whose writer has not finished
    // within PipeWaitSeconds; without it anything but a regular file (links are followed) is refused.
    static std::string ConfigureFromFile(const std::string& path, bool streams = true);
    // Far above any real set of values (a few kilobytes), far below what would exhaust the game.
    static constexpr size_t MaxFileBytes = 4 * 1024 * 1024;
    static constexpr double PipeWaitSeconds = 5;
    // ConfigureFromFile of regular files only on <data dir>/remote-config.json (no remote keys without a
    // data directory).
    static constexpr const char* DataFileName = "remote-config.json";
    static std::string ConfigureFromDataDirectory();
    // The same from JSON text.
    static std::string ConfigureFromJson(std::string_view text, const std::string& what = "remote configuration");
    static RemoteConfigBackend& Get();  // of the current world

    explicit RemoteConfigBackend(World& world);
    Settings& settings() { return settings_; }

    // ---- the calls the game makes ------------------------------------------------------------
    // The current world's backend, or null when it is not configured.
    static RemoteConfigBackend* DefaultInstance();
    void SetConfigSettingsAsync(RemoteConfigSettings settings, std::function<void()> done);
    void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
    void FetchAsync(TimeSpan cacheExpiration, std::function<void(const RemoteConfigTaskResult&)> done);
    void ActivateAsync(std::function<void(const RemoteConfigTaskResult&)> done);
    // The keys of the activated values.
    std::set<std::string> Keys() const;
    // The activated value, else the default handed in, else an empty static value.
    RemoteConfigValue GetValue(const std::string& key) const;

    // User properties belong to the analytics side; the remote-configuration code sets them through
    // here, and the forwarder (installed by whoever owns the analytics side) passes them on.
    using UserPropertyForwarder = std::function<void(const std::string& name, const std::string& value)>;
    static void SetUserPropertyForwarder(UserPropertyForwarder forwarder);
    static void SetUserProperty(const std::string& name, const std::string& value);
    // Every user property set through here, process-wide, in call order.
    static std::vector<std::pair<std::string, std::string>>& UserPropertyCalls();

    // ---- recorder ------------------------------------------------------------------------------
    const std::vector<RemoteConfigSettings>& settingsCalls() const { return settingsCalls_; }
    const std::map<std::string, std::string>& defaults() const { return defaults_; }
    const std::vector<TimeSpan>& fetchCalls() const { return fetchCalls_; }  // cache expirations
    int activateCalls() const { return activateCalls_; }
    size_t pendingCalls() const { return queue_.size(); }

    void OnPreUpdate() override;

private:
    void post(std::function<void()> fn);  // after the set latency
    void postAfter(double seconds, std::function<void()> fn);
    // The fetch time-out of the last settings handed in (the SDK's default before any).
    double fetchTimeoutSeconds() const;

    struct Call {
        int dueFrame;
        double dueTime;
        std::function<void()> fn;
    };
    Settings settings_;
    std::vector<Call> queue_;
    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;  // fetched, not yet activated
    std::map<std::string, std::string> active_;
    std::vector<RemoteConfigSettings> settingsCalls_;
    std::vector<TimeSpan> fetchCalls_;
    int activateCalls_ = 0;
};

}  // namespace engine
