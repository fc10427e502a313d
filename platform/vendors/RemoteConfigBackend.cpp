/*
 * Simulates a remote-configuration service with a queue of delayed continuations. Options and JSON
 * values are written to the process-wide defaults, which each new backend copies, and to the
 * backend of the current world. A fetch places the remote values in a waiting slot, an activation
 * moves them into the active map, and reads look there before the defaults. Continuations run from
 * OnPreUpdate, so nothing completes unless the world keeps updating. User properties stand apart
 * from this: they are process-wide and go straight to the forwarder.
 */
#include "platform/vendors/RemoteConfigBackend.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/JsonDepth.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/OutsideFile.h"
#include "platform/runtime/World.h"
#include "platform/vendors/VendorSupport.h"

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result points into the caller's text, which must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool ParseOutcome(const std::string& text, bool& out) {
    std::string t = Lower(text);
    if (t == "ok" || t == "succeed" || t == "success" || t == "true") { out = true; return true; }
    if (t == "fail" || t == "failure" || t == "false") { out = false; return true; }
    return false;
}

struct UserPropertyState {
    RemoteConfigBackend::UserPropertyForwarder forwarder;
    std::vector<std::pair<std::string, std::string>> calls;
};
// Shared by all worlds, so a forwarder and the recorded calls outlast any one backend.
UserPropertyState& userProperties() {
    static UserPropertyState s;
    return s;
}

// Applies `fn` to the defaults and to the current world's backend, when there is one.
template <class F>
void ApplyEverywhere(F&& fn) {
    // A live backend holds its own copy of the settings, so changing the defaults alone would not
    // reach it. `fn` can run twice and must not use up what it captures.
    fn(RemoteConfigBackend::DefaultSettings());
    if (World* w = World::Current())
        if (auto* b = w->findSystem<RemoteConfigBackend>()) fn(b->settings());
}
}  // namespace

// ---- values ------------------------------------------------------------------------------------

bool RemoteConfigValue::TryBooleanValue(bool& out) const {
    std::string t = Lower(Trim(text_));
    if (t == "true" || t == "t" || t == "yes" || t == "y" || t == "on" || t == "1") { out = true; return true; }
    if (t == "false" || t == "f" || t == "no" || t == "n" || t == "off" || t == "0") { out = false; return true; }
    return false;
}

bool RemoteConfigValue::TryDoubleValue(double& out) const {
    std::string_view t = Trim(text_);
    // from_chars accepts a minus sign but no plus sign, so "+2.5" is parsed as "2.5".
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Stopping before the end means trailing text, so "2.5x" is refused. `out` keeps its old value
    // on every failure.
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    out = v;
    return true;
}

bool RemoteConfigValue::TryLongValue(int64_t& out) const {
    std::string_view t = Trim(text_);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "12.0" stops at the point and is refused, and a number beyond 64 bits reports an error
    // instead of wrapping.
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    out = v;
    return true;
}

// ---- configuration -----------------------------------------------------------------------------

RemoteConfigBackend::Settings& RemoteConfigBackend::DefaultSettings() {
    static Settings s;
    return s;
}

std::string RemoteConfigBackend::Configure(std::string_view options) {
    // Options are applied to a copy, so an error halfway through the list changes nothing.
    // Starting from the defaults keeps whatever earlier calls set and this one leaves out.
    Settings s = DefaultSettings();
    bool earlierFetch = false;
    std::string rest(options);
    std::stringstream items(rest);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::string_view trimmed = Trim(item);
        if (trimmed.empty()) continue;
        std::string key(trimmed), value;
        bool hasValue = false;
        // The split is at the first equals sign, so "fetch-error=a=b" gives the text "a=b". A
        // comma cannot be part of a value, since it has already ended the item.
        if (auto eq = trimmed.find('='); eq != std::string_view::npos) {
            key = std::string(Trim(trimmed.substr(0, eq)));
            value = std::string(Trim(trimmed.substr(eq + 1)));
            hasValue = true;
        }
        if (key == "unconfigured" && !hasValue) {
            s.configured = false;
        } else if (key == "configured" && !hasValue) {
            s.configured = true;
        } else if (key == "fetch" && hasValue) {
            if (!ParseOutcome(value, s.fetchSucceeds)) return "fetch: expected ok or fail, got '" + value + "'";
        } else if (key == "activate" && hasValue) {
            if (!ParseOutcome(value, s.activateSucceeds)) return "activate: expected ok or fail, got '" + value + "'";
        } else if (key == "fetch-error" && hasValue) {
            s.fetchError = value;
        } else if (key == "activate-error" && hasValue) {
            s.activateError = value;
        } else if (key == "latency" && hasValue) {
            if (!ParseVendorSeconds(value, s.latencySeconds))
                return "latency: expected seconds from 0 to 86400, got '" + value + "'";
        } else if (key == "earlier-fetch" && !hasValue) {
            earlierFetch = true;
        } else {
            return "unknown remote-configuration option '" + std::string(trimmed) + "'";
        }
    }
    // The option can switch this on but not off again. It takes effect in the constructor, so a
    // backend that already exists gains no waiting values from it.
    s.earlierFetch = s.earlierFetch || earlierFetch;
    ApplyEverywhere([&](Settings& target) {
        auto values = std::move(target.remoteValues);  // the file's values stay
        target = s;
        target.remoteValues = std::move(values);
    });
    return {};
}

std::string RemoteConfigBackend::ConfigureFromJson(std::string_view text, const std::string& what) {
    std::map<std::string, std::string> values;
    std::string problem;
    std::string why;
    nlohmann::json j = ParseOutsideJson(text, &why);
    if (j.is_discarded()) {
        problem = what + " is " + why;
    } else if (!j.is_object()) {
        problem = what + " must be a JSON object of keys and values";
    } else {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto& v = it.value();
            // Strings are taken directly because dump would put quotes around them.
            // {"a":1.5,"b":"x","c":null} becomes "1.5", "x" and an empty text.
            if (v.is_string()) values[it.key()] = v.get<std::string>();
            else if (v.is_boolean()) values[it.key()] = v.get<bool>() ? "true" : "false";
            else if (v.is_null()) values[it.key()] = "";
            else values[it.key()] = v.dump();
        }
    }
    if (!problem.empty()) {
        Log::Error("[VENDORS] " + problem + "; the fetch finds no remote keys.");
        values.clear();
    }
    // This runs after a problem as well, with an empty map, so values from an earlier load do not
    // linger behind a broken file.
    ApplyEverywhere([&](Settings& s) { s.remoteValues = values; });
    return problem;
}

std::string RemoteConfigBackend::ConfigureFromFile(const std::string& path, bool streams) {
    const OutsideFile::Read file = OutsideFile::ReadWhole(path, {MaxFileBytes, PipeWaitSeconds, streams});
    if (file.missing) {
        ApplyEverywhere([](Settings& s) { s.remoteValues.clear(); });
        return {};
    }
    if (!file.problem.empty()) {
        std::string problem = "\"" + path + "\" " + file.problem;
        Log::Error("[VENDORS] " + problem + "; the fetch finds no remote keys.");
        ApplyEverywhere([](Settings& s) { s.remoteValues.clear(); });
        return problem;
    }
    return ConfigureFromJson(file.text, "\"" + path + "\"");
}

std::string RemoteConfigBackend::ConfigureFromDataDirectory() {
    auto dir = DataDirectory::Get();
    if (!dir) {
        ApplyEverywhere([](Settings& s) { s.remoteValues.clear(); });
        return {};
    }
    // The player's own file: a pipe or a device there would only ever hold up or flood the launch.
    return ConfigureFromFile((*dir / DataFileName).string(), false);
}

RemoteConfigBackend& RemoteConfigBackend::Get() { return World::Get().system<RemoteConfigBackend>(); }

RemoteConfigBackend::RemoteConfigBackend(World& world)
    : WorldSystem(world), settings_(DefaultSettings()) {
    // With the values already waiting, ActivateAsync can publish them without a successful fetch
    // in this run.
    if (settings_.earlierFetch) fetched_ = settings_.remoteValues;
}

// ---- SDK calls ---------------------------------------------------------------------------------

RemoteConfigBackend* RemoteConfigBackend::DefaultInstance() {
    RemoteConfigBackend& b = Get();
    // The flag is checked on each call, so changing it affects the next lookup without a new
    // world.
    return b.settings_.configured ? &b : nullptr;
}

void RemoteConfigBackend::post(std::function<void()> fn) { postAfter(settings_.latencySeconds, std::move(fn)); }

void RemoteConfigBackend::postAfter(double seconds, std::function<void()> fn) {
    const TimeState& t = world().time();
    // Both conditions must be met. The frame condition keeps a call with zero latency from
    // completing in the frame that made it.
    queue_.push_back({t.frameCount + 1, t.realtimeSinceStartup + seconds, std::move(fn)});
}

double RemoteConfigBackend::fetchTimeoutSeconds() const {
    const RemoteConfigSettings current = settingsCalls_.empty() ? RemoteConfigSettings{} : settingsCalls_.back();
    // Before any settings are handed in, the 60000 ms default gives 60 seconds.
    return static_cast<double>(current.FetchTimeoutInMilliseconds) / 1000.0;
}

void RemoteConfigBackend::OnPreUpdate() {
    const TimeState& t = world().time();
    // Calls posted while these run wait for a later frame.
    std::vector<Call> due;
    // Due calls are moved out before any of them runs, because a continuation may post again and
    // change the queue under the iterator. They run in the order posted, even when a later one had
    // the earlier due time.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (t.frameCount >= it->dueFrame && t.realtimeSinceStartup >= it->dueTime) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : due) c.fn();
}

void RemoteConfigBackend::SetConfigSettingsAsync(RemoteConfigSettings settings, std::function<void()> done) {
    // The new time-out applies to the next fetch at once, without waiting for `done`.
    settingsCalls_.push_back(settings);
    post([done = std::move(done)] {
        // The wrapper accepts an empty `done`, and OnPreUpdate can then call every queued function
        // without a check.
        if (done) done();
    });
}

void RemoteConfigBackend::SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done) {
    // The whole set is replaced, not merged, and GetValue sees it immediately, before `done` runs.
    defaults_ = std::move(defaults);
    post([done = std::move(done)] {
        if (done) done();
    });
}

void RemoteConfigBackend::FetchAsync(TimeSpan cacheExpiration,
                                     std::function<void(const RemoteConfigTaskResult&)> done) {
    // The expiration is recorded but does not decide anything here: a repeated fetch is queued
    // like the first.
    fetchCalls_.push_back(cacheExpiration);
    // A backend slower than the fetch time-out of the settings in force fails the fetch at the time-out.
    const double timeout = fetchTimeoutSeconds();
    // The comparison is strict. With a 60 second time-out, a latency of 60 still gets its answer,
    // while 90 fails after 60 and leaves any values fetched earlier waiting.
    if (settings_.latencySeconds > timeout) {
        postAfter(timeout, [timeout, done = std::move(done)] {
            RemoteConfigTaskResult r;
            r.success = false;
            r.error = "Fetch timed out after " + Format::ToText(timeout) + " s.";
            if (done) done(r);
        });
        return;
    }
    post([this, done = std::move(done)] {
        RemoteConfigTaskResult r;
        // The outcome and the values are read when the continuation runs, so settings changed
        // after the call still count. A failure leaves previously fetched values in place.
        if (settings_.fetchSucceeds) {
            fetched_ = settings_.remoteValues;
        } else {
            r.success = false;
            r.error = settings_.fetchError;
        }
        if (done) done(r);
    });
}

void RemoteConfigBackend::ActivateAsync(std::function<void(const RemoteConfigTaskResult&)> done) {
    ++activateCalls_;
    post([this, done = std::move(done)] {
        RemoteConfigTaskResult r;
        if (settings_.activateSucceeds) {
            // The fetched set replaces the active one, so keys missing from it disappear. With
            // nothing waiting, the activation succeeds and the active values stay.
            if (fetched_) active_ = std::move(*fetched_);
            // Moving the map out leaves the optional engaged. Without the reset, the next
            // activation would overwrite the active values with the moved-from map.
            fetched_.reset();
        } else {
            r.success = false;
            r.error = settings_.activateError;
        }
        if (done) done(r);
    });
}

std::set<std::string> RemoteConfigBackend::Keys() const {
    std::set<std::string> keys;
    for (const auto& [k, v] : active_) keys.insert(k);
    return keys;
}

RemoteConfigValue RemoteConfigBackend::GetValue(const std::string& key) const {
    // A key that is present wins even if its text is empty, so a JSON null hides the default once
    // activated.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteConfigValue::Source::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteConfigValue::Source::Default};
    return {};
}

void RemoteConfigBackend::SetUserPropertyForwarder(UserPropertyForwarder forwarder) {
    userProperties().forwarder = std::move(forwarder);
}

void RemoteConfigBackend::SetUserProperty(const std::string& name, const std::string& value) {
    auto& s = userProperties();
    // Calls are recorded with or without a forwarder. Those made before one is installed are not
    // passed on later.
    s.calls.emplace_back(name, value);
    if (s.forwarder) s.forwarder(name, value);
}

std::vector<std::pair<std::string, std::string>>& RemoteConfigBackend::UserPropertyCalls() {
    return userProperties().calls;
}

}  // namespace engine
