#pragma once
// Stand-in for the app-analytics backend's analytics side (the one with crash reporting and user
// properties): the dependency check the app runs before using it, its default app, event logging
// with typed parameters and user properties. Nothing leaves the machine: every call is recorded for
// tests, and each event is appended to the analytics journal when one is open. The remote-configuration
// side of the same backend is RemoteConfigBackend.
//
// One backend per world (`AnalyticsBackend::Get()`); a new one starts from `DefaultSettings()`, which
// the app fills from its command line through `Configure`.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/runtime/WorldSystem.h"
#include "platform/vendors/VendorSupport.h"

namespace engine {

// The backend's answer to its dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string DependencyStatusName(DependencyStatus status);
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

// One event parameter: text, 64-bit float or 64-bit integer, as the backend takes them.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    bool operator==(const AnalyticsParameter&) const = default;
};

// The append-only journal of analytics events: one JSON line per event that any analytics stand-in
// receives, {"provider", "event", "value", "parameters"} with the parameters in the order given.
// Closed until the app opens it (tests and tools that do not want the file leave it closed).
class AnalyticsJournal {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static bool Open(const std::filesystem::path& file);  // appends; false (with an error) when it cannot
    static bool OpenInDataDirectory();                    // <data dir>/analytics.jsonl
    static void Close();
    static bool IsOpen();
    static const std::filesystem::path& Path();
    // `value` absent writes null; `parameters` absent writes null, present writes an object in order.
    static void Append(std::string_view provider, std::string_view eventId, std::optional<double> value,
                       const std::optional<std::vector<AnalyticsParameter>>& parameters);
};

class AnalyticsBackend : public WorldSystem {
public:
    struct Settings {
        int readyAfterFrames = 1;     // frames until the dependency check answers
        bool neverReady = false;      // the dependency check never answers
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        bool crashCollectionEnabled = true;
    };
    struct App {
        std::string name = "[DEFAULT]";
    };
    struct RecordedEvent {
        std::string name;
        std::optional<std::vector<AnalyticsParameter>> parameters;  // absent when logged by name alone
        int frame = 0;
    };

    static Settings& DefaultSettings();
    // Applies "ready-frames=N,never-ready,dependency=UnavailableOther,crashlytics=false" to the
    // defaults (and to the current world's backend, if any). Empty on success, else the problem.
    static std::string Configure(std::string_view options);
    static AnalyticsBackend& Get();  // of the current world

    explicit AnalyticsBackend(World& world);
    Settings& settings() { return settings_; }

    // ---- the calls the game makes ------------------------------------------------------------
    // Answers on a later frame with the settable status (or never).
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    const App& DefaultInstance();
    bool IsCrashlyticsCollectionEnabled() const { return settings_.crashCollectionEnabled; }
    void CrashlyticsLog(const std::string& message);
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
    void SetUserProperty(const std::string& name, const std::string& value);

    // ---- recorder ------------------------------------------------------------------------------
    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<std::string> eventNames() const;
    // Every SetUserProperty in call order; userProperty gives the latest value of one name.
    const std::vector<std::pair<std::string, std::string>>& userPropertyCalls() const { return userProperties_; }
    std::optional<std::string> userProperty(const std::string& name) const;
    const std::vector<std::string>& crashLogs() const { return crashLogs_; }
    int dependencyChecks() const { return dependencyChecks_; }
    int defaultInstanceCalls() const { return defaultInstanceCalls_; }
    void clearRecord();

    void OnPreUpdate() override;

private:
    void record(const std::string& name, std::optional<std::vector<AnalyticsParameter>> parameters);

    Settings settings_;
    VendorCallQueue queue_;
    App app_;
    std::vector<RecordedEvent> events_;
    std::vector<std::pair<std::string, std::string>> userProperties_;
    std::vector<std::string> crashLogs_;
    int dependencyChecks_ = 0;
    int defaultInstanceCalls_ = 0;
};

}  // namespace engine
