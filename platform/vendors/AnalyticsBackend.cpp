/*
 * Stands in for an analytics service by keeping events, user properties and crash log lines in
 * memory, where they can be read back. Each event also goes to a journal file as one JSON line
 * while a journal is open; the journal is one state for the whole process, while the backend
 * belongs to a world. Dependency checks answer through a queue that OnPreUpdate pumps, so their
 * callback never runs inside the call.
 */
#include "platform/vendors/AnalyticsBackend.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlainFile.h"
#include "platform/runtime/World.h"
#include "platform/vendors/RemoteConfigBackend.h"

namespace engine {

namespace {
// Used in both directions, so a status missing here could neither be parsed nor printed by name.
constexpr std::pair<DependencyStatus, const char*> kStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

// The remote-configuration side hands its user properties to this side of the backend.
const bool userPropertiesForwarded = [] {
    // Set during static initialization, so it captures nothing and looks up the current world at
    // each call; a property set while there is no world is dropped.
    RemoteConfigBackend::SetUserPropertyForwarder([](const std::string& name, const std::string& value) {
        if (World* w = World::Current()) w->system<AnalyticsBackend>().SetUserProperty(name, value);
    });
    return true;
}();

// A descriptor of -1 means no journal is open.
struct JournalState {
    std::filesystem::path path;
    int fd = -1;
};
JournalState& journal() {
    static JournalState j;
    return j;
}
}  // namespace

std::string DependencyStatusName(DependencyStatus status) {
    for (auto& [s, n] : kStatusNames)
        if (s == status) return n;
    // A value outside the table is given as its number, so the result is never empty.
    return std::to_string(static_cast<int>(status));
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (auto& [s, n] : kStatusNames)
        if (name == n) { out = s; return true; }
    return false;
}

// ---- journal ---------------------------------------------------------------------------------

bool AnalyticsJournal::Open(const std::filesystem::path& file) {
    // The old journal is closed first, so a failed open leaves none open and does not fall back to
    // the earlier file.
    Close();
    auto& j = journal();
    // Like the log, only ever a plain file of its own: never written through a link, never a pipe.
    const PlainFile::Opened opened = PlainFile::Open(file, O_WRONLY | O_APPEND | O_CREAT);
    if (!opened) {
        Log::Error("[VENDORS] Cannot open the analytics journal \"" + file.string() + "\" (" + opened.reason() +
                   "); events are not written to it");
        return false;
    }
    j.fd = opened.fd;
    j.path = file;
    return true;
}

bool AnalyticsJournal::OpenInDataDirectory() {
    auto dir = DataDirectory::Get();
    // Without a data directory this fails without a log line.
    if (!dir) return false;
    return Open(*dir / FileName);
}

void AnalyticsJournal::Close() {
    auto& j = journal();
    // Can be called repeatedly: with nothing open, it only resets the fields.
    if (j.fd >= 0) ::close(j.fd);
    j.fd = -1;
    j.path.clear();
}

bool AnalyticsJournal::IsOpen() { return journal().fd >= 0; }
const std::filesystem::path& AnalyticsJournal::Path() { return journal().path; }

// Writes the keys in the order they are set here. An event "start" with neither value nor
// parameters gives {"provider":"firebase","event":"start","value":null,"parameters":null}. Text
// that is not valid UTF-8 gets replacement characters, as dump would otherwise throw.
void AnalyticsJournal::Append(std::string_view provider, std::string_view eventId, std::optional<double> value,
                              const std::optional<std::vector<AnalyticsParameter>>& parameters) {
    auto& j = journal();
    if (j.fd < 0) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["provider"] = provider;
    line["event"] = eventId;
    line["value"] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    // Null means the event was logged without parameters, {} that an empty list was given. If two
    // parameters share a name, the later one wins.
    if (parameters) {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (const auto& prm : *parameters)
            std::visit([&](const auto& v) { p[prm.name] = v; }, prm.value);
        line["parameters"] = std::move(p);
    } else {
        line["parameters"] = nullptr;
    }
    // One line per write, so a crash loses at most the event being written.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    if (const int error = PlainFile::WriteAll(j.fd, text)) {
        // Said once: the journal is closed, and the game plays on without it.
        Log::Error("[VENDORS] Cannot write the analytics journal \"" + j.path.string() + "\" (" +
                   std::strerror(error) + "); events are no longer written to it");
        // Comes after the message, which still needs the path that Close clears.
        Close();
    }
}

// ---- backend ---------------------------------------------------------------------------------

AnalyticsBackend::Settings& AnalyticsBackend::DefaultSettings() {
    static Settings s;
    return s;
}

std::string AnalyticsBackend::Configure(std::string_view options) {
    // Edits a copy, so a bad option leaves the defaults and the running backend unchanged.
    Settings s = DefaultSettings();
    for (const auto& o : ParseVendorOptions(options)) {
        if (o.key == "ready-frames") {
            if (!ParseVendorInt(o.value, s.readyAfterFrames) || s.readyAfterFrames < 0)
                return "analytics backend: ready-frames needs a whole number of frames";
            // The later option wins: never-ready followed by ready-frames=2 answers after 2
            // frames, and the reverse order never answers.
            s.neverReady = false;
        } else if (o.key == "never-ready") {
            s.neverReady = true;
        } else if (o.key == "dependency") {
            if (!ParseDependencyStatus(o.value, s.dependencyStatus))
                return "analytics backend: unknown dependency status '" + o.value + "'";
        } else if (o.key == "crashlytics") {
            if (!ParseVendorBool(o.value, s.crashCollectionEnabled)) return "analytics backend: crashlytics needs true or false";
        } else {
            return "analytics backend: unknown option '" + o.key + "'";
        }
    }
    DefaultSettings() = s;
    if (World* w = World::Current())
        if (auto* b = w->findSystem<AnalyticsBackend>()) b->settings() = s;
    return {};
}

AnalyticsBackend& AnalyticsBackend::Get() { return World::Get().system<AnalyticsBackend>(); }

AnalyticsBackend::AnalyticsBackend(World& world) : WorldSystem(world), settings_(DefaultSettings()) {}

void AnalyticsBackend::OnPreUpdate() { queue_.Pump(world().time().realtimeSinceStartup); }

void AnalyticsBackend::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    ++dependencyChecks_;
    // The check is counted even when no answer will come.
    if (settings_.neverReady || !done) return;
    // Read at the call, so changing the settings while the answer is pending does not alter it.
    DependencyStatus status = settings_.dependencyStatus;
    queue_.PostAfterFrames(settings_.readyAfterFrames, [done = std::move(done), status] { done(status); });
}

const AnalyticsBackend::App& AnalyticsBackend::DefaultInstance() {
    ++defaultInstanceCalls_;
    return app_;
}

void AnalyticsBackend::CrashlyticsLog(const std::string& message) { crashLogs_.push_back(message); }

void AnalyticsBackend::LogEvent(const std::string& name) { record(name, std::nullopt); }

void AnalyticsBackend::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    record(name, std::move(parameters));
}

void AnalyticsBackend::record(const std::string& name, std::optional<std::vector<AnalyticsParameter>> parameters) {
    // The journal is written first, because the next line moves the parameters away.
    AnalyticsJournal::Append("firebase", name, std::nullopt, parameters);
    events_.push_back({name, std::move(parameters), world().time().frameCount});
}

void AnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    // Every set is kept, repeats included, so the record shows the full order of changes.
    userProperties_.emplace_back(name, value);
}

std::vector<std::string> AnalyticsBackend::eventNames() const {
    std::vector<std::string> out;
    for (auto& e : events_) out.push_back(e.name);
    return out;
}

std::optional<std::string> AnalyticsBackend::userProperty(const std::string& name) const {
    // Searched from the end so the latest value wins: after level=1 and then level=2, the answer
    // is 2.
    for (auto it = userProperties_.rbegin(); it != userProperties_.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

void AnalyticsBackend::clearRecord() {
    // Only the in-memory record is emptied; the journal file, the settings and pending dependency
    // answers are untouched.
    events_.clear();
    userProperties_.clear();
    crashLogs_.clear();
    dependencyChecks_ = 0;
    defaultInstanceCalls_ = 0;
}

}  // namespace engine
